// The sign-in landing screen: its social area by the installed apps, what a platform's answer
// gives the server, the social sign-in's failures (binding opens, nothing shown), the screen
// replaced before the platform answers, guest entry and phone sign-in, and how it looks.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "shell/BaseNavigationViewController.h"
#include "shell/MissingScreen.h"
#include "shell/NRBTabBarController.h"
#include "shell/PhoneLoginController.h"
#include "shell/RootViewController.h"
#include "social/SocialKit.h"
#include "support/Golden.h"
#include "support/InstalledApps.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/ViewDump.h"
#include "support/ViewFinder.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

using shell::AccountFormSeam;
using shell::RootViewController;
using social::Platform;
using Script = social::SocialKit::AuthorizationScript;

// Finds a platform's row in the controller's kSocialPlatforms table. It throws logic_error when
// the row is absent, so a wrong case fails loudly instead of reading another row.
const RootViewController::SocialPlatform& row(Platform platform) {
    for (const auto& r : RootViewController::kSocialPlatforms) {
        if (r.platform == platform) return r;
    }
    throw std::logic_error("no such platform");
}

// One account with a distinct id per platform. As the expectations below show, QQ is identified by
// open-7, Weibo by wb-7 and WeChat by union-7. Gender defaults to Male.
social::SocialAccount account(social::Gender gender = social::Gender::Male) {
    social::SocialAccount a;
    a.openId = "open-7";
    a.unionId = "union-7";
    a.platformUserId = "wb-7";
    a.avatarUrl = "https://img.example/7.png";
    a.userName = "小七";
    a.gender = gender;
    return a;
}

class RootViewControllerTest : public signintest::SignInTest {
protected:
    // Makes exactly the listed platforms count as installed. An empty list means none.
    void install(const std::vector<Platform>& platforms) { qvtest::InstalledApps::only(platforms); }
    std::shared_ptr<ui::View> find(const std::shared_ptr<RootViewController>& landing,
                                   const std::string& id) {
        return qvtest::ViewFinder::byAccessibilityId(landing->view(), id);
    }
    // The binding screen presented over the landing screen, in its navigation container.
    std::shared_ptr<ui::ViewController> presentedBinding(
        const std::shared_ptr<RootViewController>& landing) {
        // Yields null unless the landing screen presents a navigation container holding exactly
        // one screen, so a missing or stacked presentation fails the caller's assert.
        auto nav = std::dynamic_pointer_cast<shell::BaseNavigationViewController>(
            landing->presentedViewController());
        if (!nav || nav->viewControllers().size() != 1) return nullptr;
        return nav->viewControllers().front();
    }
};

TEST_F(RootViewControllerTest, TheSocialAreaShowsTheInstalledAppsInTableOrderAtEitherWidth) {
    struct Case {
        std::vector<Platform> installed;
        std::vector<std::string> icons;  // image names, left to right
        // Expected x of each icon inside the strip, in points.
        std::vector<double> lefts;
    };
    const std::vector<Case> cases = {
        {{}, {}, {}},
        {{Platform::WeChat}, {"weixin"}, {30}},
        {{Platform::Weibo, Platform::QQ}, {"qq", "weibo"}, {30, 100}},
        {{Platform::WeChat, Platform::QQ, Platform::Weibo},
         {"qq", "weibo", "weixin"},
         {30, 100, 170}},
    };
    // Screen::main is read after the width setting changes, so the window frame takes each width
    // in turn.
    for (double width : {375.0, 320.0}) {
        foundation::Settings::shared().set("screen.width", std::to_string(width));
        appWindow()->setFrame(ui::Screen::main().bounds());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(width) + " wide, " + std::to_string(c.icons.size()) +
                         " installed");
            install(c.installed);
            auto landing = showLanding();
            auto area = landing->otherLoginBottomView();
            ASSERT_TRUE(area && landing->otherLoginLabel());
            // With nothing installed, the social area and its label hide, but the phone and guest
            // buttons are still present.
            if (c.icons.empty()) {
                EXPECT_TRUE(area->isHidden());
                EXPECT_TRUE(landing->otherLoginLabel()->isHidden());
                EXPECT_TRUE(find(landing, "loginButton") && find(landing, "directEnterButton"));
                continue;
            }
            EXPECT_FALSE(area->isHidden());
            const auto& strip = landing->iconsView();
            // Icons are 40 wide, with a 30 gap on each side and between them. For three icons that
            // is 30*4+40*3 = 240, centred at (375-240)/2 = 67.5, or 40 at width 320.
            const double stripWidth = 30.0 * (c.icons.size() + 1) + 40.0 * c.icons.size();
            EXPECT_EQ(strip->frame(), (ui::Rect{(width - stripWidth) / 2, 5, stripWidth, 40}));
            // Icons follow table order, not install order: installing Weibo then QQ still gives
            // qq, weibo.
            ASSERT_EQ(strip->subviews().size(), c.icons.size());
            for (std::size_t i = 0; i < c.icons.size(); ++i) {
                auto icon = std::dynamic_pointer_cast<ui::Button>(strip->subviews()[i]);
                ASSERT_TRUE(icon);
                EXPECT_EQ(icon->imageForState(ui::ControlState::Normal)->name(), c.icons[i]);
                // Each left is 30 plus 70 per earlier icon, giving 30, 100, 170.
                EXPECT_EQ(icon->frame(), (ui::Rect{c.lefts[i], 0, 40, 40}));
            }
        }
    }
}

TEST_F(RootViewControllerTest, EachPlatformsAnswerGivesItsIdentityGenderAvatarAndName) {
    struct Case {
        std::string what;
        Platform platform;
        foundation::JsonValue profile;
        std::optional<social::SocialAccount> account;
        // platform id, gender code, avatar, name; none: no sign-in
        std::optional<std::vector<std::string>> expected;
    };
    // A platform's own profile for the shared account with the given gender.
    const auto profileOf = [](Platform p, social::Gender g) { return account(g).profile(p); };
    // A profile of a single key holding arbitrary JSON, used to feed WeChat's sex field odd types.
    const auto raw = [](const char* key, nlohmann::json value) {
        return foundation::JsonValue(nlohmann::json{{key, std::move(value)}});
    };
    // Gender code 1 comes only from a male answer. Female, unknown, missing, the text "1" and true
    // all give 0, while WeChat's number 1.0 counts as male. A missing open id, union id or stored
    // account gives no user at all.
    const std::vector<Case> cases = {
        {"QQ, 男", Platform::QQ, profileOf(Platform::QQ, social::Gender::Male), account(),
         std::vector<std::string>{"open-7", "1", "https://img.example/7.png", "小七"}},
        {"QQ, 女", Platform::QQ, profileOf(Platform::QQ, social::Gender::Female), account(),
         std::vector<std::string>{"open-7", "0", "https://img.example/7.png", "小七"}},
        {"Weibo, m", Platform::Weibo, profileOf(Platform::Weibo, social::Gender::Male), account(),
         std::vector<std::string>{"wb-7", "1", "https://img.example/7.png", "小七"}},
        {"Weibo, n", Platform::Weibo, profileOf(Platform::Weibo, social::Gender::Unknown),
         account(), std::vector<std::string>{"wb-7", "0", "https://img.example/7.png", "小七"}},
        {"WeChat, sex 1", Platform::WeChat, profileOf(Platform::WeChat, social::Gender::Male),
         account(), std::vector<std::string>{"union-7", "1", "https://img.example/7.png", "小七"}},
        {"WeChat, sex 2", Platform::WeChat, profileOf(Platform::WeChat, social::Gender::Female),
         account(), std::vector<std::string>{"union-7", "0", "https://img.example/7.png", "小七"}},
        {"WeChat, sex 1.0", Platform::WeChat, raw("sex", 1.0), account(),
         std::vector<std::string>{"union-7", "1", "https://img.example/7.png", "小七"}},
        {"WeChat, sex as the text 1", Platform::WeChat, raw("sex", "1"), account(),
         std::vector<std::string>{"union-7", "0", "https://img.example/7.png", "小七"}},
        {"WeChat, sex true", Platform::WeChat, raw("sex", true), account(),
         std::vector<std::string>{"union-7", "0", "https://img.example/7.png", "小七"}},
        {"Weibo, no gender", Platform::Weibo, foundation::JsonValue(nlohmann::json::object()),
         account(), std::vector<std::string>{"wb-7", "0", "https://img.example/7.png", "小七"}},
        {"QQ without an open id", Platform::QQ, profileOf(Platform::QQ, social::Gender::Male),
         [] {
             auto a = account();
             a.openId.clear();
             return a;
         }(),
         std::nullopt},
        {"WeChat without a union id", Platform::WeChat,
         profileOf(Platform::WeChat, social::Gender::Male),
         [] {
             auto a = account();
             a.unionId.clear();
             return a;
         }(),
         std::nullopt},
        {"no stored account", Platform::Weibo, profileOf(Platform::Weibo, social::Gender::Male),
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The user is derived from the table row, the platform's profile and the account stored
        // with the authorisation.
        const auto user = RootViewController::platformUser(row(c.platform), c.profile, c.account);
        // Presence is checked first, so a missing user never reaches the field comparisons.
        ASSERT_EQ(user.has_value(), c.expected.has_value());
        if (!user) continue;
        EXPECT_EQ(user->type, row(c.platform).type);
        // The "-" fallbacks only show if avatar or name went missing, since every expected row has
        // both.
        EXPECT_EQ((std::vector<std::string>{user->platformId,
                                            RootViewController::genderCode(user->gender),
                                            user->iconUrl.value_or("-"), user->name.value_or("-")}),
                  *c.expected);
    }
}

TEST_F(RootViewControllerTest, AnySignInFailureOpensBindingWithWhatThePlatformToldAndShowsNothing) {
    struct Case {
        std::string what;
        Platform platform;
        qvtest::FixtureServer::Reply reply;
        bool cancel = false;
    };
    // The four failures are: a refusal fixture, a plain success with no login record, a dropped
    // connection, and a reply delayed 30 seconds that is cancelled.
    const std::vector<Case> cases = {
        {"QQ, refused", Platform::QQ, fixtureReply("/open/platformLogin", "refused")},
        {"Weibo, accepted without a login record", Platform::Weibo, ok()},
        {"WeChat, the network failed", Platform::WeChat, {.dropConnection = true}},
        {"QQ, cancelled", Platform::QQ, {.delaySeconds = 30}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        server.replyOnce(api("/open/platformLogin"), c.reply);
        // Every run authorises the same account with a known token, which the log check at the end
        // looks for.
        social::SocialKit::shared().scriptAuthorization(
            Script::authorize(account(), "platform-token-7"));
        auto landing = showLanding();
        // Counted before the tap, so each run must add exactly one binding.
        const std::size_t bindingsBefore = bindings().size();

        tap(find(landing, row(c.platform).action));
        // For the cancel case the test waits until the request has reached the server, then
        // removes all client operations while the overlay is still up.
        if (c.cancel) {
            EXPECT_TRUE(overlayShown(*landing)) << "waiting for the server";
            ASSERT_TRUE(server.waitForRequests(1, kWait));
            api::WebClient::sharedClient().removeAllOperation();
        }
        ASSERT_TRUE(awaitReplies(1));
        settle();

        const auto sent = requestsTo("/open/platformLogin");
        ASSERT_EQ(sent.size(), 1u);
        // The id the server should receive, chosen by platform as in the account helper.
        const std::string id = c.platform == Platform::QQ      ? "open-7"
                               : c.platform == Platform::Weibo ? "wb-7"
                                                               : "union-7";
        // Exactly these two members and nothing else, so the access token cannot slip into the
        // body.
        EXPECT_EQ(nlohmann::ordered_json::parse(sent[0].body),
                  (nlohmann::ordered_json{{"type", row(c.platform).type}, {"platformId", id}}))
            << "the access token is never sent";
        ASSERT_EQ(bindings().size(), bindingsBefore + 1);
        // The binding gets the platform id, no second value, the row's type, gender code 1 for the
        // male account, the avatar and the name.
        EXPECT_EQ(bindings().back(),
                  (AccountFormSeam::PlatformIdentity{id, std::nullopt, row(c.platform).type, "1",
                                                     "https://img.example/7.png", "小七"}));
        auto binding = presentedBinding(landing);
        ASSERT_TRUE(binding);
        EXPECT_TRUE(binding->isKindOfClassNamed(AccountFormSeam::kRegister));
        // Whatever the failure, the landing screen is left unblocked, shows no toast, and leaves
        // no session behind.
        EXPECT_FALSE(overlayShown(*landing));
        EXPECT_TRUE(toastTexts(landing->view()).empty());
        EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
        EXPECT_FALSE(logged("platform-token-7"));
    }
}

TEST_F(RootViewControllerTest, RefusedAuthorisationsAndMissingAppsSendNothing) {
    struct Case {
        std::string what;
        Platform platform;
        std::optional<Script> script;  // none: the app was removed before the tap
        std::vector<std::string> toasts;
    };
    // An authorised account with no platform user id. Weibo sends that id, so this run must count
    // as a failed authorisation.
    auto noId = account();
    noId.platformUserId.clear();
    const std::vector<Case> cases = {
        {"QQ declined", Platform::QQ, Script::refuse(), {"授权失败，请重试"}},
        {"Weibo failed",
         Platform::Weibo,
         Script::error(social::code::kFailed, "网络错误"),
         {"授权失败，请重试"}},
        {"WeChat declined", Platform::WeChat, Script::refuse(), {}},
        {"Weibo authorised without a user id",
         Platform::Weibo,
         Script::authorize(noId, "t"),
         {"授权失败，请重试"}},
        {"QQ removed", Platform::QQ, std::nullopt, {"您的手机尚未安装QQ客户端"}},
        {"Weibo removed", Platform::Weibo, std::nullopt, {"您的手机尚未安装微博客户端"}},
        {"WeChat removed", Platform::WeChat, std::nullopt, {"您的手机尚未安装微信客户端"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lets the previous run's toast expire before this one's is checked.
        advance(shell::BaseViewController::kToastDuration);
        // All apps are installed while the screen is built, so every icon is shown. The removal
        // cases uninstall afterwards, leaving the icon tappable while the app is missing.
        install({Platform::QQ, Platform::Weibo, Platform::WeChat});
        social::SocialKit::shared().scriptAuthorization(c.script);
        auto landing = showLanding();
        if (!c.script) install({});
        tap(find(landing, row(c.platform).action));
        runUntilIdle();
        // WeChat's refusal expects an empty list, unlike QQ and Weibo.
        EXPECT_EQ(toastTexts(landing->view()), c.toasts);
        EXPECT_FALSE(overlayShown(*landing));
        EXPECT_FALSE(landing->presentedViewController());
        // None of these cases reaches the server.
        EXPECT_EQ(server.requestCount(), 0u);
    }
}

TEST_F(RootViewControllerTest,
       AScreenReplacedBeforeThePlatformAnswersSendsNothingButStillToastsARefusal) {
    // Any platform sign-in would be refused, so a request sent from a replaced screen would show
    // up in the count.
    server.reply(api("/open/platformLogin"), fixtureReply("/open/platformLogin", "refused"));
    // Each table row runs four ways: authorised or refused, each with and without an extra holder.
    for (const auto& platform : RootViewController::kSocialPlatforms) {
        for (bool authorised : {true, false}) {
            // Held elsewhere too (still alive when the answer comes), or only by the answer.
            for (bool heldElsewhere : {false, true}) {
                SCOPED_TRACE(std::string(platform.key) +
                             (authorised ? ", authorised" : ", refused") +
                             (heldElsewhere ? ", held elsewhere" : ""));
                server.clearRequests();
                social::SocialKit::shared().scriptAuthorization(
                    authorised ? Script::authorize(account(), "t") : Script::refuse());
                auto landing = showLanding();
                // The view is kept on its own so its toasts can still be read after the controller
                // is gone.
                const auto view = landing->view();
                std::weak_ptr<RootViewController> weak = landing;
                // In one variant this second reference keeps the controller alive past its
                // replacement.
                auto held = heldElsewhere ? landing : nullptr;
                // A guest entry on the next turn, before the platform's answer: the old root is
                // released at the end of that turn.
                foundation::RunLoop::main().post([&landing] {
                    landing->directEnter();
                    landing.reset();
                });
                (weak.lock().get()->*platform.handler)();
                runUntilIdle();
                ASSERT_TRUE(awaitReplies(0));
                settle();

                // Guest entry has replaced the root with the tab bar.
                EXPECT_TRUE(rootTabBar());
                EXPECT_EQ(server.requestCount(), 0u);
                EXPECT_TRUE(bindings().empty());
                // A toast appears only when the platform refused and its row says refusals toast.
                // An authorised answer on a replaced screen sends nothing and shows nothing.
                const bool toasts = !authorised && platform.toastsRefusal;
                EXPECT_EQ(toastTexts(view), toasts ? std::vector<std::string>{"授权失败，请重试"}
                                                   : std::vector<std::string>{});
                // Once the extra holder is gone and the loop runs dry, no callback or timer may
                // still keep the screen.
                held.reset();
                runUntilIdle();
                EXPECT_TRUE(weak.expired()) << "nothing holds the screen once the answer has come";
            }
        }
    }
}

TEST_F(RootViewControllerTest, AnAcceptedSocialSignInEndsOnTheMainTabBar) {
    // Serves the demo account, so the platform sign-in is accepted.
    serveDemoAccount();
    social::SocialKit::shared().scriptAuthorization(Script::authorize(account(), "t"));
    auto landing = showLanding();
    tap(find(landing, "weixinLogin"));
    // Three replies are awaited; the storage-config request is asserted below to be made exactly
    // once.
    ASSERT_TRUE(awaitReplies(3));
    settle();
    EXPECT_EQ(shell::QVAPPSingleton::instance().currentLoginUserId(), signintest::kDemoUserId);
    // Exactly one IM login, with the demo identifier.
    EXPECT_EQ(imLogins(), std::vector<std::string>{signintest::kDemoImIdentifier});
    EXPECT_TRUE(rootTabBar());
    EXPECT_EQ(windowToastTexts(), std::vector<std::string>{"登录成功"});
    EXPECT_EQ(requestsTo("/confined/getQiniuConf").size(), 1u);
}

TEST_F(RootViewControllerTest, GuestEntryAndPhoneSignIn) {
    auto landing = showLanding();
    tap(find(landing, "loginButton"));
    // The phone button presents a navigation container with phone sign-in on top. It is dismissed
    // without animation before guest entry.
    auto nav = std::dynamic_pointer_cast<shell::BaseNavigationViewController>(
        landing->presentedViewController());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(std::dynamic_pointer_cast<shell::PhoneLoginController>(nav->topViewController()));
    nav->dismissViewController(false);
    settle();

    std::weak_ptr<RootViewController> weak = landing;
    tap(find(landing, "directEnterButton"));
    // Guest entry replaces the root. After the test drops its reference and settles, nothing may
    // keep the landing screen.
    landing.reset();
    settle();
    EXPECT_TRUE(rootTabBar());
    EXPECT_TRUE(weak.expired()) << "the landing screen goes with the old root";
    EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
    // Neither opening phone sign-in nor guest entry sends a request.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RootViewControllerTest, TheLandingScreenAsSeen) {
    auto landing = showLanding();
    const auto png = qvtest::RenderedPng::of(*appWindow());
    const ui::Size screen = ui::Screen::main().size();
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, screen));
    for (const char* id : {"loginButton", "directEnterButton", "otherLoginLabel", "QQLogin",
                           "weiboLogin", "weixinLogin"}) {
        SCOPED_TRACE(id);
        auto view = find(landing, id);
        ASSERT_TRUE(view);
        EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(
            png, screen, view->convertRect(view->bounds(), nullptr)));
    }
    qvtest::saveScreenshot(*appWindow(), "sign_in_landing");
    qvtest::ViewDump::Options options;
    // The golden dump covers only the landing view and skips empty labels.
    options.skipEmptyLabels = true;
    EXPECT_TRUE(qvtest::Golden::matches("shell/sign_in_landing",
                                        qvtest::ViewDump::dump(landing->view(), options)));
}

}  // namespace
