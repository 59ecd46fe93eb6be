// The launch: the first screen, the review flag, the launch payload, the IM login from the
// stored record, the new-version alert, URL routing, the badge, memory warnings and the landing
// root after a logout.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LaunchFixture.h"
#include "api/WebClient.h"
#include "foundation/Bundle.h"
#include "foundation/GlobalQueue.h"
#include "foundation/JsonValue.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "im/Conversation.h"
#include "im/TextElem.h"
#include "shell/AppImageLoader.h"
#include "shell/ImClientExtension.h"
#include "shell/NRBTabBarController.h"
#include "shell/NRBTabBarControllerConfig.h"
#include "shell/NewFeatureViewController.h"
#include "shell/RootViewController.h"
#include "social/SocialKeys.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/ViewDump.h"
#include "support/WidgetFinder.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "webimage/FakeImageFetcher.h"
#include "webimage/WebImageLoader.h"

namespace {

using shell::AppDelegate;
using shell::QVAPPSingleton;

class AppLaunchTest : public launchtest::LaunchTest {
protected:
    // A reply that closes the connection without answering, used for the transport-failure cases.
    static qvtest::FixtureServer::Reply dropped() {
        qvtest::FixtureServer::Reply reply;
        reply.dropConnection = true;
        return reply;
    }
    // The kind of screen the window shows.
    std::string rootKind() const {
        // Maps the window root to the short names the case tables use; an unknown root falls back
        // to its className, so a failure shows what was there.
        auto screen = root();
        if (!screen) return "none";
        if (std::dynamic_pointer_cast<shell::NRBTabBarController>(screen)) return "tab bar";
        if (std::dynamic_pointer_cast<shell::RootViewController>(screen)) return "landing";
        if (std::dynamic_pointer_cast<shell::NewFeatureViewController>(screen)) return "guide";
        return screen->className();
    }
};

TEST_F(AppLaunchTest, TheFirstScreenFollowsTheSessionAndTheStoredVersion) {
    const std::string bundle = foundation::Bundle::main().buildVersion();
    struct Case {
        bool session;
        std::optional<std::string> stored;
        std::string root;
        std::optional<std::string> storedAfter;
        bool recordFetched;
    };
    // Without a session, the stored version picks the screen: none or a different one (bundle +
    // ".0") shows the guide and stores the bundle version, while an equal one shows the landing.
    // With a session the tab bar shows, the stored version is left as it was, and the user record
    // is fetched once.
    const std::vector<Case> cases = {
        {false, std::nullopt, "guide", bundle, false},
        {false, bundle, "landing", bundle, false},
        {false, bundle + ".0", "guide", bundle, false},
        {true, std::nullopt, "tab bar", std::nullopt, true},
        {true, bundle, "tab bar", bundle, true},
        {true, bundle + ".0", "tab bar", bundle + ".0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.session ? "session" : "no session") + ", stored " +
                     c.stored.value_or("none"));
        auto& store = QVAPPSingleton::instance();
        if (c.session) {
            signInWithRecord();
        } else if (store.hasLogin()) {
            store.logOut();
        }
        store.setCurrentVersion(c.stored);
        // Cleared so the fetch count below covers only this case's launch.
        server.clearRequests();

        launch();
        EXPECT_EQ(rootKind(), c.root);
        EXPECT_EQ(ui::Application::shared().keyWindow(), app->window());
        EXPECT_EQ(app->window()->bounds(), ui::Screen::main().bounds());
        EXPECT_EQ(AppDelegate::current(), app);
        ASSERT_TRUE(awaitLaunch(c.session));
        EXPECT_EQ(store.currentVersion(), c.storedAfter);
        // The stored version is also mirrored in UserDefaults under "CurrentVersion".
        EXPECT_EQ(foundation::UserDefaults::standard().string("CurrentVersion"), c.storedAfter);
        const auto fetches = requestsTo("/confined/getUserData");
        ASSERT_EQ(fetches.size(), c.recordFetched ? 1u : 0u);
        if (c.recordFetched) {
            // The record fetch asks for user 7, the user signInWithRecord signs in, and its
            // reply's name replaces the stored one.
            EXPECT_EQ(bodyField(fetches[0], "targetUserId"), "7");
            EXPECT_EQ(store.currentLoginUserInfo()->name, "新记录")
                << "the fetched record is stored";
        }
        // Ends this launch, so the next case starts from a new delegate and window.
        shutDown();
    }
}

TEST_F(AppLaunchTest, TheFlagAndTheRecordAreAskedForOnlyAfterTheLaunchsTurn) {
    // The first request opens libcurl and the libraries behind it: not before the first frame.
    signInWithRecord();
    // Started: still out, or answered already (the loop runs replies that come while it waits
    // for the version check's start); a task leaves the list only when its completion has run
    // on this thread, after the server saw the request.
    const auto launchRequests = [this] {
        std::vector<std::string> paths;
        const auto tasks = api::WebClient::sharedClient().tasks();
        for (const char* path : {"/open/getFlag", "/confined/getUserData"}) {
            bool started = !requestsTo(path).empty();
            // Matched by substring, so the full URL's host and query do not matter.
            for (const auto& task : tasks) started |= task->url().find(path) != std::string::npos;
            if (started) paths.push_back(path);
        }
        return paths;
    };
    // Held, so a reply that comes back at once cannot end its task before it is counted.
    server.holdReplies(api("/open/getFlag"));
    server.holdReplies(api("/confined/getUserData"));
    launch();
    EXPECT_EQ(rootKind(), "tab bar");
    // Right after launch returns, the tab bar is already shown but neither request has started;
    // both start on a later loop turn.
    EXPECT_TRUE(launchRequests().empty());
    runUntilIdle();
    EXPECT_EQ(launchRequests().size(), 2u);
    // Released only after counting, so the launch can then finish with one request to each path.
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitLaunch(true));
    EXPECT_EQ(requestsTo("/open/getFlag").size(), 1u);
    EXPECT_EQ(requestsTo("/confined/getUserData").size(), 1u);
}

TEST_F(AppLaunchTest, ARefusedRecordRefreshKeepsTheStoredRecord) {
    signInWithRecord();
    // The refresh is refused once, so the stored record stays: its name is still unset and its
    // identifier is still im_7.
    server.replyOnce(api("/confined/getUserData"), refused("票据无效"));
    launch();
    ASSERT_TRUE(awaitLaunch(true));
    ASSERT_TRUE(QVAPPSingleton::instance().currentLoginUserInfo());
    EXPECT_EQ(QVAPPSingleton::instance().currentLoginUserInfo()->name, std::nullopt);
    EXPECT_EQ(QVAPPSingleton::instance().currentLoginUserInfo()->txIdentifier, "im_7");
}

// The launch refresh answered after user 7 signed out (and maybe 8 signed in) must not bring
// 7's record, IM identity included, back into the store.
TEST_F(AppLaunchTest, ALaunchRefreshAnsweredAfterTheUserSignedOutStoresNothing) {
    struct Case {
        const char* name;
        bool nextUserSignsIn;
        std::optional<std::string> recordAfter;  // the stored record's user id
        std::optional<std::string> imAfter;
    };
    const Case cases[] = {
        {"7 signed out", false, "7", "im_7"},
        {"7 signed out and 8 signed in", true, "8", "im_8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& store = QVAPPSingleton::instance();
        signInWithRecord();
        server.replyOnce(api("/confined/getUserData"),
                         ok(R"({"userId":"7","name":"迟到的记录","txIdentifier":"im_7b","txUserSig":"sig-im_7b"})"));
        // Held so the late reply can be released only after the logout below.
        holdReplies("/confined/getUserData");
        launch();
        // Waits until the server has seen the request, so the reply is truly late relative to the
        // logout.
        ASSERT_TRUE(awaitHeld("/confined/getUserData", 1));

        store.logOut();
        if (c.nextUserSignsIn) {
            store.cacheUserIDAndTicket("8", "ticket-8");
            storeRecord("im_8", "sig-im_8", "8");
        }
        // The late reply carries user 7 with im_7b. The store must keep whatever it held: 7/im_7
        // after a plain logout, or 8/im_8 after user 8 signed in.
        ASSERT_TRUE(releaseInOrder({held("/confined/getUserData")}));
        ASSERT_TRUE(store.currentLoginUserInfo());
        EXPECT_EQ(store.currentLoginUserInfo()->userId, c.recordAfter);
        EXPECT_EQ(store.currentLoginUserInfo()->txIdentifier, c.imAfter);
        EXPECT_EQ(store.currentLoginUserInfo()->name, std::nullopt) << "the late record was stored";
        // A restart reads the same record back.
        QVAPPSingleton::resetForTesting();
        ASSERT_TRUE(QVAPPSingleton::instance().currentLoginUserInfo());
        EXPECT_EQ(QVAPPSingleton::instance().currentLoginUserInfo()->txIdentifier, c.imAfter);

        // Releases anything still held and signs out, so the next case starts with an empty
        // session.
        server.releaseHeldReplies();
        QVAPPSingleton::instance().logOut();
        shutDown();
    }
}

TEST_F(AppLaunchTest, TheReviewFlagSetsReviewModeAndAFailureLeavesItOff) {
    struct Case {
        const char* name;
        qvtest::FixtureServer::Reply reply;
        bool inReview;
    };
    // Only a successful reply with flag 3 turns review mode on; flag 0, a refusal and a dropped
    // connection all leave it off.
    const std::vector<Case> cases = {
        {"flag 0", ok(R"({"flag":0})"), false},
        {"flag 3", ok(R"({"flag":3})"), true},
        {"refused", refused("服务器繁忙"), false},
        {"transport failure", dropped(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case, so an earlier true cannot carry into a case that expects false.
        QVAPPSingleton::instance().setIsInReview(false);
        server.clearRequests();
        server.replyOnce(api("/open/getFlag"), c.reply);
        launch();
        ASSERT_TRUE(awaitLaunch(false));
        const auto asked = requestsTo("/open/getFlag");
        ASSERT_EQ(asked.size(), 1u);
        // The flag request sends an empty JSON object as its body.
        EXPECT_EQ(asked[0].body, "{}");
        EXPECT_EQ(QVAPPSingleton::instance().isInReview(), c.inReview);
        shutDown();
    }
}

TEST_F(AppLaunchTest, ALaunchPayloadReachesThePushFilterOneSecondLaterOnlyWithASession) {
    // No "aps": handed on only when the app was launched from it.
    const foundation::JsonValue payload(foundation::Json::parse(R"({"pType":"2","content":"x"})"));
    int posted = 0;
    // Counts every push notification post, so the timing and the session gating can both be read
    // from one number.
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::QXUIApplicationDidReceivedPushNotification,
        [&](const foundation::Notification&) { ++posted; });
    for (const bool session : {true, false}) {
        SCOPED_TRACE(session ? "session" : "no session");
        posted = 0;
        if (session)
            signInWithRecord();
        else
            QVAPPSingleton::instance().logOut();
        // A badge of 4 set beforehand shows that delivery clears it to 0, and does so only with a
        // session.
        ui::Application::shared().setApplicationIconBadgeNumber(4);
        ui::LaunchOptions options;
        options.remoteNotification = payload;
        launch(options);
        // Just short of kLaunchPayloadDelay nothing is posted yet; the next 0.02 s crosses the
        // delay.
        advance(AppDelegate::kLaunchPayloadDelay - 0.01);
        EXPECT_EQ(posted, 0) << "not before 1.0 s";
        advance(0.02);
        EXPECT_EQ(posted, session ? 1 : 0);
        EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), session ? 0 : 4);
        // Two more seconds pass with the count unchanged, so the payload is handed on once only.
        advance(2);
        EXPECT_EQ(posted, session ? 1 : 0);
        shutDown();
    }
}

TEST_F(AppLaunchTest, TheLaunchLogsInToImOnlyWithASessionAndTheRecordsIdentity) {
    struct Case {
        const char* name;
        bool session;
        std::optional<std::string> identifier;
        std::optional<std::string> signature;
        std::vector<std::string> logins;
    };
    // A login happens only with a session and both fields present; empty strings count as present
    // and are passed to the login as they are.
    const std::vector<Case> cases = {
        {"both", true, "im_7", "sig", {"im_7"}},
        {"no identifier", true, std::nullopt, "sig", {}},
        {"no signature", true, "im_7", std::nullopt, {}},
        {"empty texts", true, "", "", {""}},
        {"signed out, record kept", false, "im_7", "sig", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh shared client per case, so imLogins sees only this case's calls.
        im::ImClient::resetShared(nullptr, dataDir.path());
        if (c.session) {
            signInWithRecord(c.identifier, c.signature);
        } else {
            signInWithRecord(c.identifier, c.signature);
            QVAPPSingleton::instance().logOut();
        }
        launch();
        runUntilIdle();
        EXPECT_EQ(imLogins(), c.logins);
        if (!c.logins.empty()) {
            const auto calls = im::ImTestControls(im::ImClient::shared()).calls();
            const auto& settings = foundation::Settings::shared();
            // The login arguments are the identifier, then the appId and accountType from
            // settings.
            EXPECT_EQ(calls.back().args,
                      (std::vector<std::string>{*c.identifier, settings.get("im.appId"),
                                                settings.get("im.accountType")}));
        }
        shutDown();
    }
}

TEST_F(AppLaunchTest, TheBarsThePushServiceAndTheSocialKeysAreSetUp) {
    // Set before launch, because setup reads these settings while the app starts.
    foundation::Settings::shared().set("push.accessId", "2200000001");
    foundation::Settings::shared().set("push.accessKey", "I7X4B1C2D3E4");
    foundation::Settings::shared().set("social.wechat.appId", "wx0123456789abcdef");
    launch();
    const auto& bar = ui::Appearance::navigationBar();
    ASSERT_TRUE(bar.backgroundImage && *bar.backgroundImage);
    EXPECT_EQ((*bar.backgroundImage)->size(), ui::Size(1, 1));
    EXPECT_EQ(bar.tintColor, ui::Color::white());
    ASSERT_TRUE(bar.titleTextAttributes);
    EXPECT_EQ(bar.titleTextAttributes->color, ui::Color::white());
    EXPECT_EQ(bar.titleTextAttributes->font->pointSize(), 15);

    auto& push = push::PushService::shared();
    EXPECT_TRUE(push.isStarted());
    // 2200000001 exceeds the signed 32-bit maximum of 2147483647, so the id must be kept unsigned
    // to come back intact.
    EXPECT_EQ(push.accessId(), 2200000001u) << "an id past the signed 32-bit range";
    EXPECT_TRUE(push.hasAccessKey());
    EXPECT_TRUE(social::SocialKit::shared().isConfigured(social::Platform::WeChat));

    // The re-registration handler registers for remote notifications, unless push is off.
    const int before = ui::Application::shared().remoteNotificationRegistrationCount();
    // This loop turn lets the handler registered at launch run once, registering for remote
    // notifications.
    runUntilIdle();
    EXPECT_EQ(ui::Application::shared().remoteNotificationRegistrationCount(), before + 1);
    // With push marked unregistered, asking to reregister must not register again, so the count
    // stays at before + 1.
    push.setUnregistered(true);
    push.requestReregistration();
    runUntilIdle();
    EXPECT_EQ(ui::Application::shared().remoteNotificationRegistrationCount(), before + 1);
    EXPECT_TRUE(logLines().size() > 0);
    bool versionLogged = false;
    // Some log line must report the SDK version.
    for (const auto& line : logLines())
        versionLogged |= line.find("SDK Version = ") != std::string::npos;
    EXPECT_TRUE(versionLogged);
}

TEST_F(AppLaunchTest, TheLoopWaitsForTheVersionCheckStartedInTheBackground) {
    // The start reads the session store and the settings on a background thread: a test that
    // ended before it would reset them under it. Here the background threads stay busy until
    // the refusal of the review flag (asked on the launch's next turn) has been handled on this
    // thread, which only a loop still running can do: the check starts after every turn that
    // was ready had run.
    struct Gate {
        // Shared with the log capture and the busy jobs through a shared_ptr, so either side can
        // outlive the other.
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    auto gate = std::make_shared<Gate>();
    // Opens the gate when the review flag's refusal is logged, which can only happen on this
    // thread once the flag reply has been handled.
    foundation::Log::setCapture([gate](const std::string& line) {
        if (line.find("review-mode flag not known") == std::string::npos) return;
        {
            std::lock_guard<std::mutex> lock(gate->mutex);
            gate->open = true;
        }
        gate->opened.notify_all();
    });
    server.reply(api("/open/getFlag"), refused("稍后再试"));
    constexpr int kBusyJobs = 4;  // as many as the queue has threads
    for (int i = 0; i < kBusyJobs; ++i) {
        foundation::GlobalQueue::async([gate] {
            std::unique_lock<std::mutex> lock(gate->mutex);
            // Each job blocks a queue thread until the gate opens or kWait runs out, so the
            // version check's background start cannot run before the refusal is handled.
            gate->opened.wait_for(lock, std::chrono::duration<double>(kWait), [&] { return gate->open; });
        });
    }
    launch();
    runUntilIdle();
    bool started = false;
    for (const auto& task : api::WebClient::sharedClient().tasks())
        started |= task->url().find("/open/checkAppUpdate") != std::string::npos;
    // A task leaves the list only when its completion runs on this thread; the server saw the
    // request before it answered.
    started |= !requestsTo("/open/checkAppUpdate").empty();
    EXPECT_TRUE(started) << "the loop went idle before the version check had started";
    // Whatever the outcome, the busy jobs are let go and both requests answered.
    EXPECT_TRUE(awaitLaunch(false));
}

TEST_F(AppLaunchTest, ANewVersionIsOfferedAndItsAddressOpened) {
    struct Case {
        const char* name;
        qvtest::FixtureServer::Reply reply;
        std::vector<std::string> buttons;  // none: no alert
        long tapped;
        bool opens;
    };
    const std::string later = AppDelegate::kUpdateLaterTitle, now = AppDelegate::kUpdateNowTitle;
    // isForceUpdate follows forced. The cases expect later then now when not forced, and only now
    // when forced.
    auto update = [](bool forced) {
        return ok(
            std::string(
                R"({"hasNewVersion":true,"versionName":"1.1.0","versionDes":"修复问题","isForceUpdate":)") +
            (forced ? "true" : "false") + R"(,"apkUrl":"http://127.0.0.1/quenvox-1.1.0"})");
    };
    // Refused, dropped and no-new-version replies show no alert; the other three differ in the
    // buttons and in whether tapping opens the download address.
    const std::vector<Case> cases = {
        {"refused", refused("获取失败"), {}, -1, false},
        {"transport failure", dropped(), {}, -1, false},
        {"no new version",
         ok(R"({"hasNewVersion":false,"apkUrl":"http://127.0.0.1/x"})"),
         {},
         -1,
         false},
        {"not forced, later", update(false), {later, now}, 0, false},
        {"not forced, update", update(false), {later, now}, 1, true},
        {"forced", update(true), {now}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the application, so openedURLs holds only what this case opened.
        ui::Application::shared().reset();
        server.clearRequests();
        server.replyOnce(api("/open/checkAppUpdate"), c.reply);
        launch();
        ASSERT_TRUE(awaitLaunch(false));
        auto alert = qvtest::WidgetFinder::currentAlert();
        if (c.buttons.empty()) {
            EXPECT_FALSE(alert);
            shutDown();
            continue;
        }
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "提示");
        // The message is the fixed prefix, then versionName and versionDes joined with a comma.
        EXPECT_EQ(alert->message(), "有新版本了：1.1.0,修复问题");
        std::vector<std::string> buttons;
        for (long i = 0; i < alert->numberOfButtons(); ++i)
            buttons.push_back(alert->buttonTitleAtIndex(i));
        EXPECT_EQ(buttons, c.buttons);
        // Index 0 is "later" when there are two buttons and the only button when the update is
        // forced.
        ASSERT_TRUE(qvtest::WidgetFinder::tapAlertButton(c.tapped));
        runUntilIdle();
        EXPECT_EQ(ui::Application::shared().openedURLs(),
                  c.opens ? std::vector<std::string>{"http://127.0.0.1/quenvox-1.1.0"}
                          : std::vector<std::string>{});
        shutDown();
    }
}

TEST_F(AppLaunchTest, ReturnUrlsGoToTheSocialKitThenTheWeChatClient) {
    launch();
    const auto keys = social::SocialKeys::fromSettings();
    const std::string weChat = keys.weChat.appId;
    const std::string qq = *keys.returnScheme(social::Platform::QQ);
    struct Case {
        std::string url;
        bool openURL;
        bool handleOpenURL;
    };
    // The QQ return URL is accepted only by openURL, WeChat URLs by both entry points, and safepay
    // URLs and other schemes by neither.
    const std::vector<Case> cases = {
        {qq + "://response_from_qq?source=qq", true, false},
        {weChat + "://oauth?code=1&state=s", true, true},
        {weChat + "://pay/?returnKey=&ret=0", true, true},
        {"quenvox://safepay/?result=ok", false, false},
        {"alipay://safepay/", false, false},
        {"https://example.com/safepay", false, false},
        {"quenvox://open/room", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Delivered as coming from another app's bundle id, as a return from an outside app would
        // be.
        EXPECT_EQ(ui::Application::shared().deliverOpenURL(c.url, "com.example.other"), c.openURL);
        EXPECT_EQ(ui::Application::shared().deliverHandleOpenURL(c.url), c.handleOpenURL);
    }
}

TEST_F(AppLaunchTest, TheBadgeCountsUnreadOneToOneMessagesOnly) {
    signInWithRecord();
    launch();
    runUntilIdle();
    ASSERT_EQ(im::ImClient::shared().getLoginUser(), "im_7");
    im::ImTestControls controls(im::ImClient::shared());
    auto text = [] { return std::vector<std::shared_ptr<im::Elem>>{im::TextElem::make("你好")}; };
    controls.injectIncoming("im_a", im::ConversationType::C2C, "", text());
    controls.injectIncoming("im_a", im::ConversationType::C2C, "", text());
    controls.injectIncoming("im_b", im::ConversationType::C2C, "", text());
    // Of the five messages, the two from im_a and one from im_b count; the one from kSystemSender
    // and the group message do not, giving 3.
    controls.injectIncoming(AppDelegate::kSystemSender, im::ConversationType::C2C, "", text());
    controls.injectIncoming("im_c", im::ConversationType::Group, "room-1", text());
    runUntilIdle();
    EXPECT_EQ(shell::ImClientExtension::getAllUnReadMessageNum(), 3);

    ui::Application::shared().enterBackground();
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 3);
    // Read on this device: the next background shows fewer.
    im::ImClient::shared().getConversation(im::ConversationType::C2C, "im_a")->setReadMessage();
    ui::Application::shared().enterForeground();
    // The badge is recomputed on entering the background, so the round trip updates it to 1.
    ui::Application::shared().enterBackground();
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 1);
}

TEST_F(AppLaunchTest, AMemoryWarningCancelsTheImageLoadsAndEmptiesTheMemoryCache) {
    launch();
    // Without a loader there is nothing to do, and none is made for it.
    shell::AppImageLoader::reset();
    ui::Application::shared().receiveMemoryWarning();
    EXPECT_EQ(shell::AppImageLoader::existing(), nullptr);

    using Behavior = webimage::FakeImageFetcher::Behavior;
    auto fetcher = std::make_shared<webimage::FakeImageFetcher>();
    const std::string cached = "https://img.example/a.png", slow = "https://img.example/b.png";
    // The cached URL succeeds, while the slow URL never answers, so one load stays in flight for
    // the warning to cancel.
    fetcher->script(cached, {Behavior::Succeed, "img", 0});
    fetcher->script(slow, {Behavior::Never, "", 0});
    auto loader = std::make_shared<webimage::WebImageLoader>(
        fetcher,
        [](const std::string&) {
            return ui::Image::make("photo", {10, 10});
        },
        webimage::WebImageLoader::Options{});
    // With the queue deterministic, fetch work runs only when drained; the loop alternates
    // main-loop turns and drains until the queue has nothing left.
    foundation::GlobalQueue::setDeterministic(true);
    auto first = ui::ImageView::make(), second = ui::ImageView::make();
    loader->setImage(first, cached);
    loader->setImage(second, slow);
    do {
        runUntilIdle();
    } while (foundation::GlobalQueue::drain() > 0);
    foundation::GlobalQueue::setDeterministic(false);
    ASSERT_NE(loader->cachedImage(cached), nullptr);
    ASSERT_EQ(loader->loadingCount(), 1u);

    // Made shared only now, so the warning below reaches this loader: the cache empties and the
    // pending load and fetch are cancelled.
    shell::AppImageLoader::setShared(loader);
    ui::Application::shared().receiveMemoryWarning();
    EXPECT_EQ(loader->cachedImage(cached), nullptr);
    EXPECT_EQ(loader->loadingCount(), 0u);
    EXPECT_EQ(fetcher->pendingCount(), 0u);
}

TEST_F(AppLaunchTest, EachLogoutMakesANewLandingRootAndLetsTheOldOneGo) {
    signInWithRecord();
    launch();
    ASSERT_TRUE(awaitLaunch(true));
    settle();
    // A weak pointer, so the check below can show the tab bar is freed rather than just replaced.
    std::weak_ptr<ui::ViewController> tabBar = root();
    ASSERT_TRUE(rootAs<shell::NRBTabBarController>());

    // Each cycle signs user 7 in again and sets a new tab bar as root. It drops the local
    // reference, leaving only the window holding it, then logs out, which must put up a new
    // landing root.
    auto cycle = [&] {
        QVAPPSingleton::instance().cacheUserIDAndTicket("7", "ticket-7");
        auto tabs = shell::NRBTabBarControllerConfig::make()->tabBarController();
        // The window is the only holder once tabs is reset below, so logout alone has to free it.
        app->window()->setRootViewController(tabs);
        tabs.reset();
        settle();
        QVAPPSingleton::instance().logOut();
        qvtest::TransitionDriver::finishAll();
        runUntilIdle();
    };
    QVAPPSingleton::instance().logOut();
    qvtest::TransitionDriver::finishAll();
    runUntilIdle();
    EXPECT_TRUE(rootAs<shell::RootViewController>());
    EXPECT_TRUE(tabBar.expired()) << "the old tab bar is released";
    EXPECT_EQ(logouts, 1);

    cycle();  // warm-up
    settleEverything();
    // Counts taken after one cycle are the baseline; twenty more cycles must leave views,
    // controllers and observers unchanged.
    const auto views = ui::View::liveCount(), controllers = ui::ViewController::liveCount();
    const auto observers = foundation::NotificationCenter::defaultCenter().observerCount();
    for (int i = 0; i < 20; ++i) cycle();
    settleEverything();
    EXPECT_TRUE(rootAs<shell::RootViewController>());
    EXPECT_EQ(ui::View::liveCount(), views);
    EXPECT_EQ(ui::ViewController::liveCount(), controllers);
    EXPECT_EQ(foundation::NotificationCenter::defaultCenter().observerCount(), observers);
    // One initial logout, one warm-up cycle and twenty cycles make 22.
    EXPECT_EQ(logouts, 22);
}

TEST_F(AppLaunchTest, TheLaunchedLandingScreenAndTheUpdateAlertAreSeen) {
    // Storing the bundle version makes this no-session launch show the landing screen.
    QVAPPSingleton::instance().setCurrentVersion(foundation::Bundle::main().buildVersion());
    launch();
    ASSERT_TRUE(awaitLaunch(false));
    auto& window = *app->window();
    const ui::Size size = ui::Screen::main().size();
    window.layoutIfNeeded();
    ASSERT_TRUE(rootAs<shell::RootViewController>());
    // The rendered window must match the screen size and not be blank.
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(qvtest::RenderedPng::of(window), size));
    qvtest::saveScreenshot(window, "launch_landing");

    // The forced update over it.
    server.replyOnce(
        api("/open/checkAppUpdate"),
        ok(R"({"hasNewVersion":true,"versionName":"2.0.0","versionDes":"重要更新，请升级后使用",)"
           R"("isForceUpdate":true,"apkUrl":"http://127.0.0.1/quenvox-2.0.0"})"));
    server.clearRequests();
    // Runs the version check again directly, so it picks up the forced-update reply set just
    // above.
    app->chectTheAppVerson();
    ASSERT_TRUE(awaitReplies(1));
    auto alert = qvtest::WidgetFinder::currentAlert();
    ASSERT_TRUE(alert);
    window.layoutIfNeeded();
    const auto png = qvtest::RenderedPng::of(window);
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, size));
    // The alert's bounds, converted to window coordinates, must contain drawn content in the
    // render.
    EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(
        png, size, alert->convertRect(alert->bounds(), nullptr)));
    qvtest::saveScreenshot(window, "launch_forced_update");
    qvtest::ViewDump::Options options;
    options.skipEmptyLabels = true;
    // Compares a dump of the alert's view tree, with empty labels skipped, against the stored
    // golden text.
    EXPECT_TRUE(qvtest::Golden::matches("shell/launch_forced_update",
                                        qvtest::ViewDump::dump(alert, options)));
}

}  // namespace
