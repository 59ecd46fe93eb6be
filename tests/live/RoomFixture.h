#pragma once

// The room test fixture: the app as a signed-in viewer sees it, ready to enter a live room.
// Header-only, so the tests of every subsystem that leads into a room can use it.
//
//   class RoomLinesTest : public roomtest::RoomTest {};
//   TEST_F(RoomLinesTest, AChatLineShowsAsARow) {
//       auto viewer = enterRoom();                                   // pushed and playing
//       injectLine(roomtest::chatLine("20001", "晚上好"));            // from the host
//       advance(1.0);
//       EXPECT_TRUE(Golden::matches("live/room_with_a_line", dumpRoom()));
//   }
//
// What it sets up (on top of qvtest::ScreenTest: defaults, session store, settings, the
// loopback server behind the API client, the fake image fetcher):
// - the app's registrations (AppRegistration::registerAll, dropped again in TearDown), the
//   tab roots as plain base screens (shell::MissingScreen) and the app's 44 x 44 touch area;
// - shell::AppDelegate as the application's delegate, its window the test's key window, whose
//   root is the main tab bar with the home tab selected;
// - a signed-in viewer (kViewerId, with a user record carrying name, avatar, level and an IM
//   identity) logged in to the in-process IM service through the delegate, which dispatches
//   what the service delivers as the app's notifications;
// - the room's IM group (room1()'s groupId, with the host as member);
// - the server answering every operation that has a shipped fixture (tests/fixtures) as the
//   fixture process does, with the variant the request chooses ({media} is kMediaBase); a test
//   scripts its own replies on top (server.replyOnce...), which come first;
// - live video made by the scripted doubles (player() is the one the viewer screen made);
// - the shared random source seeded (kRandomSeed), so whatever looks random repeats.
//
// Calls: enterRoom (to "playing", with or without trial), injectLine / injectLineText (a group
// line of the room from the host or a viewer), injectNotice (a server notice from "syslogic"),
// advance (MainLoopTest), dumpRoom (the viewer screen's view tree).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "api/QVAPPSingleton.h"
#include "app/AppRegistration.h"
#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "foundation/ModelMapper.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Random.h"
#include "foundation/Timer.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "im/LocalImService.h"
#include "im/Message.h"
#include "im/MessageListener.h"
#include "im/TextElem.h"
#include "live/LiveEvents.h"
#include "live/LivePlayerViewController.h"
#include "live/LiveVideoFactory.h"
#include "live/QXPushModule.h"
#include "live/ScriptedLivePlayer.h"
#include "models/live/LiveInfo.h"
#include "models/shell/UserBaseInfo.h"
#include "models/shell/UserInfo.h"
#include "push/PushService.h"
#include "shell/AppDelegate.h"
#include "shell/ButtonExtension.h"
#include "shell/MissingScreen.h"
#include "shell/NRBTabBarController.h"
#include "shell/NRBTabBarControllerConfig.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShadowView.h"
#include "support/FixtureSet.h"
#include "support/ScreenTest.h"
#include "support/TempDir.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewDump.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Application.h"
#include "ui/BlockAlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "widgets/HintAlertView.h"

namespace roomtest {

// The signed-in viewer (the demo account of the shipped fixtures).
inline constexpr const char* kViewerId = "10001";
inline constexpr const char* kViewerIm = "quenvox_10001";
inline constexpr const char* kViewerName = "体验用户";
inline constexpr const char* kViewerAvatar = "http://127.0.0.1/images/avatar-demo.png";
inline constexpr std::int64_t kViewerLevel = 5;
// The host of room1().
inline constexpr const char* kHostId = "20001";
inline constexpr const char* kHostIm = "quenvox_20001";
// Where {media} points: the doubles play nothing, so no media server listens there.
inline constexpr const char* kMediaBase = "rtmp://127.0.0.1:19350/live";
inline constexpr const char* kSystemSender = "syslogic";
inline constexpr std::uint64_t kRandomSeed = 20250101;
// The waiting text enterRoom enters with.
inline constexpr const char* kEnterText = "即将进入直播间";

// The first room of the shipped home list.
inline live::LiveInfo room1() {
    live::LiveInfo room;
    room.name = "晚风小夜曲";
    room.avatar = "http://127.0.0.1/images/avatar-host1.png";
    room.userId = kHostId;
    room.viewerCount = 1532;
    room.coverUrl = "http://127.0.0.1/images/cover-room1.png";
    room.roomId = "30001";
    room.groupId = "room-30001";
    room.rtmpPullAddr = std::string(kMediaBase) + "/room1";
    return room;
}

// A picture of resources/fixtures (as a video frame), or null with a test failure.
inline std::shared_ptr<ui::Image> fixturePicture(const std::string& name) {
    const auto path = foundation::Bundle::main().pathForResource(name, "png", "fixtures");
    const auto bytes = path ? foundation::FileUtil::readFile(*path) : std::nullopt;
    auto picture = bytes ? ui::Image::fromData(std::span<const std::uint8_t>(
                               reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()))
                         : nullptr;
    EXPECT_TRUE(picture) << "no fixture picture " << name;
    return picture;
}

// A room line as the room protocol carries it (type 0 like, 2 chat, 3 enter).
inline shell::UserBaseInfo roomLine(const std::string& userId, const std::string& text, std::int64_t type,
                                    const std::string& name = "观众", std::int64_t level = 3) {
    shell::UserBaseInfo line;
    line.userId = userId;
    line.name = name;
    line.avatar = "http://127.0.0.1/images/avatar-" + userId + ".png";
    line.level = level;
    line.text = text;
    line.type = type;
    return line;
}
inline shell::UserBaseInfo chatLine(const std::string& userId, const std::string& text) {
    return roomLine(userId, text, shell::UserBaseInfo::kRoomLineChat);
}

// Another member of a room on a device of their own: a second IM client signed in to the
// in-process service, keeping the room lines that reach it, so a test sees what the other
// members of a room see. Made with signIn (which runs the loop until the login has answered).
class RoomMember : public im::MessageListener {
public:
    struct Line {
        std::string sender;  // the IM identifier the service delivered it from
        shell::UserBaseInfo line;
    };

    static std::shared_ptr<RoomMember> signIn(const std::string& identifier, foundation::RunLoop& loop) {
        auto member = std::make_shared<RoomMember>();
        member->client_ = std::make_unique<im::ImClient>(im::LocalImService::shared(), member->device_.path());
        member->client_->setMessageListener(member);
        bool ok = false;
        member->client_->login({1400000000, "36862", "1400000000", identifier, "sig-" + identifier}, [&ok] { ok = true; },
                               {});
        loop.runUntilIdle();
        EXPECT_TRUE(ok) << "the IM login of " << identifier << " failed";
        return member;
    }

    void onNewMessage(const std::vector<std::shared_ptr<im::Message>>& msgs) override {
        for (const auto& msg : msgs) {
            for (const auto& elem : msg->elems()) {
                if (elem->type() != im::ElemType::Text) continue;
                auto line = foundation::ModelMapper::fromJsonText<shell::UserBaseInfo>(
                    static_cast<const im::TextElem&>(*elem).text());
                if (line) lines_.push_back({msg->sender(), *line});
            }
        }
    }

    const std::vector<Line>& lines() const { return lines_; }
    // The lines of `type` that reached this member.
    std::vector<Line> linesOfType(std::int64_t type) const {
        std::vector<Line> out;
        std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(out),
                     [type](const Line& l) { return l.line.type == type; });
        return out;
    }
    void clear() { lines_.clear(); }

private:
    qvtest::TempDir device_{"quenvox-room-member"};
    std::unique_ptr<im::ImClient> client_;
    std::vector<Line> lines_;
};

class RoomTest : public qvtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        foundation::Random::seed(kRandomSeed);
        im::ImClient::resetShared(nullptr, dataDir.path());
        push::PushService::resetShared();

        shell::AppRegistration::resetAll();
        shell::ShadowView::resetShared();
        savedHitSize_ = ui::Button::defaultMinimumHitSize();
        shell::ButtonExtension::installMinimumTouchArea();
        registrations_.emplace(shell::AppRegistration::registerAll());
        for (const char* name : {shell::ScreenRegistry::kLive, shell::ScreenRegistry::kChannelLive,
                                 shell::ScreenRegistry::kDiscovery, shell::ScreenRegistry::kMine}) {
            shell::ScreenRegistry::setFactory(name, [name] { return shell::MissingScreen::make(name); });
        }
        livevideo::LiveVideoFactory::useScriptedDoubles();
        serveShippedFixtures();

        delegate_ = shell::AppDelegate::make();
        delegate_->setWindow(appWindow());
        ui::Application::shared().launch(delegate_);

        signInViewer();
        imService().createGroup(*room1().groupId, {kHostIm});

        tabs_ = shell::NRBTabBarControllerConfig::make()->tabBarController();
        appWindow()->setRootViewController(tabs_);
        settle();
    }

    void TearDown() override {
        tabs_.reset();
        appWindow()->setRootViewController(nullptr);
        qvtest::TransitionDriver::finishAll();
        runUntilIdle();
        ui::BlockAlertView::dismissAll();
        shell::ShadowView::resetShared();
        registrations_.reset();
        shell::AppRegistration::resetAll();
        livevideo::LiveVideoFactory::reset();
        delegate_.reset();
        im::ImClient::resetShared(nullptr, dataDir.path());
        push::PushService::resetShared();
        shell::QVAPPSingleton::setImLoginIdentifierProvider({});
        ui::Button::setDefaultMinimumHitSize(savedHitSize_);
        ScreenTest::TearDown();
    }

    // --- the app around the room

    // Signs out (the app shows the landing screen) and comes back to the same tab bar as a
    // guest, as the landing screen's "enter directly" does.
    void continueAsGuest() {
        shell::QVAPPSingleton::instance().logOut();
        settle();
        appWindow()->setRootViewController(tabs_);
        settle();
    }

    const std::shared_ptr<shell::NRBTabBarController>& tabs() const { return tabs_; }
    const std::shared_ptr<shell::AppDelegate>& appDelegate() const { return delegate_; }
    // The selected tab's navigation container and its screens.
    std::shared_ptr<ui::NavigationController> homeNavigation() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(tabs_->selectedViewController());
    }
    std::vector<std::shared_ptr<ui::ViewController>> stack() const { return homeNavigation()->viewControllers(); }
    std::shared_ptr<ui::ViewController> home() const { return stack().front(); }
    std::shared_ptr<ui::ViewController> topScreen() const { return homeNavigation()->topViewController(); }
    // The viewer screen on top, or null.
    std::shared_ptr<live::LivePlayerViewController> viewer() const {
        return std::dynamic_pointer_cast<live::LivePlayerViewController>(topScreen());
    }
    // The player the last viewer screen made (a scripted double), or null.
    static std::shared_ptr<livevideo::ScriptedLivePlayer> player() {
        return livevideo::LiveVideoFactory::lastScriptedPlayer();
    }

    // --- session

    // The viewer signed in (session and user record) and logged in to IM; true on success.
    bool signInViewer() {
        signIn(kViewerId);
        shell::UserInfo record;
        record.userId = kViewerId;
        record.name = kViewerName;
        record.avatar = kViewerAvatar;
        record.level = kViewerLevel;
        record.txIdentifier = kViewerIm;
        record.txUserSig = std::string("local-im-signature-") + kViewerIm;
        shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(record);
        bool loggedIn = false;
        delegate_->initTXYTX([&loggedIn] { loggedIn = true; });
        runUntilIdle();
        EXPECT_TRUE(loggedIn) << "the viewer's IM login failed";
        return loggedIn;
    }

    // --- entering

    // Enters `room` through the room entry module with the server answering a play address and
    // the trial flag; the viewer screen is pushed and settled, and its player reports playing
    // (unless `playing` is false).
    std::shared_ptr<live::LivePlayerViewController> enterRoom(const live::LiveInfo& room = room1(),
                                                              bool trial = false, bool playing = true) {
        const auto seen = server.requestCount();
        server.replyOnce(api("/confined/enterChannel"),
                         ok(nlohmann::json{{"rtmpurl", std::string(kMediaBase) + "/room1"}, {"isTrysee", trial}}
                                .dump()));
        live::QXPushModule::enterChannelWithSecret(room, kEnterText);
        advance(live::QXPushModule::kEnterDelay);
        EXPECT_TRUE(awaitReplies(seen + 1));
        settle();
        auto screen = viewer();
        EXPECT_TRUE(screen) << "no viewer screen was pushed";
        if (!screen || !player() || !playing) return screen;
        player()->emit(livevideo::PlayEvent::Playing);
        runUntilIdle();
        return screen;
    }

    // Back to the home screen alone (the screens above it destroyed), alerts closed, toasts
    // run out, the server's record of requests and the IM client's record of calls emptied: a
    // table's next row starts afresh.
    void backHome() {
        homeNavigation()->popToRootViewController(false);
        settle();
        ui::BlockAlertView::dismissAll();
        advance(5);
        server.clearRequests();
        clearImCalls();
    }

    // --- IM

    static im::LocalImService& imService() { return *im::LocalImService::shared(); }
    // How often the IM client quit `groupId` since the last clearImCalls (the client records
    // its calls).
    static std::size_t imQuits(const std::string& groupId) {
        const auto calls = im::ImTestControls(im::ImClient::shared()).calls();
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const im::ImCall& c) {
            return c.op == "quitGroup" && !c.args.empty() && c.args[0] == groupId;
        }));
    }
    static void clearImCalls() { im::ImTestControls(im::ImClient::shared()).clearCalls(); }

    // A group line of the room (another group when given) from `senderIm`, delivered and
    // dispatched.
    void injectLineText(const std::string& text, const std::string& senderIm = kHostIm,
                        const std::string& groupId = {}) {
        imService().injectGroupMessage(groupId.empty() ? *room1().groupId : groupId, senderIm,
                                       {im::TextElem::make(text)});
        // Lines come at one instant of the test's clock: the client would hold this one for
        // the end of the frame of the last.
        im::ImTestControls(im::ImClient::shared()).handOverHeldLines();
        runUntilIdle();
    }
    void injectLine(const shell::UserBaseInfo& line, const std::string& senderIm = kHostIm,
                    const std::string& groupId = {}) {
        injectLineText(foundation::ModelMapper::toJsonText(line), senderIm, groupId);
    }
    // A server notice ({"mType", "content"}) from "syslogic" to the viewer, delivered and
    // dispatched.
    void injectNotice(const std::string& mType, const nlohmann::json& content) {
        const nlohmann::json notice = {{"mType", mType}, {"content", content}};
        imService().injectIncoming(kViewerIm, kSystemSender, im::ConversationType::C2C, "",
                                   {im::TextElem::make(notice.dump())});
        runUntilIdle();
    }

    // --- room dialogs

    // The hint dialog the room shows in its dialog slot (presented as an alert), or null.
    std::shared_ptr<live::HintAlertView> roomHint() const {
        auto presenter = qvtest::WidgetFinder::presentedAlert(*appWindow());
        return presenter ? std::dynamic_pointer_cast<live::HintAlertView>(presenter->contentView()) : nullptr;
    }
    // Taps button `index` of the room's hint dialog and lets the dialog go; false when none shows.
    bool tapHintButton(std::size_t index) {
        auto hint = roomHint();
        if (!hint || index >= hint->buttons().size()) return false;
        if (!qvtest::TouchDriver::tap(hint->buttons()[index])) return false;
        settle();
        return true;
    }
    // The close flow up to the leave question: the server's task check answered (the shipped
    // "none" unless scripted) and the dialog shown.
    std::shared_ptr<live::HintAlertView> awaitLeaveQuestion() {
        // Every request out so far answered (the client tracks the one in flight).
        EXPECT_TRUE(awaitReplies(std::max<std::size_t>(1, server.requestCount()))) << "the task check";
        settle();
        return roomHint();
    }

    // --- looking

    // The viewer screen's view tree (empty labels left out); empty without a viewer screen.
    std::string dumpRoom() const {
        auto screen = viewer();
        if (!screen) return {};
        qvtest::ViewDump::Options options;
        options.skipEmptyLabels = true;
        return qvtest::ViewDump::dump(screen->view(), options);
    }

    // The placeholders the server fills replies with.
    qvtest::FixturePlaceholders placeholders() const { return {server.baseUrl(), kMediaBase, ""}; }
    // A named variant of a shipped fixture as a reply (for replyOnce).
    qvtest::FixtureServer::Reply fixtureReply(const std::string& path, const std::string& variant) const {
        const auto* fixture = fixtures_->find(path);
        const auto* named = fixture ? fixture->variant(variant) : nullptr;
        if (!named) {
            ADD_FAILURE() << "no fixture variant " << path << " " << variant;
            return refused("no such fixture");
        }
        return qvtest::replyOf(*named, placeholders());
    }

private:
    // Unscripted operations answer as the fixture process does.
    void serveShippedFixtures() {
        std::string error;
        auto loaded = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir(), &error);
        ASSERT_TRUE(loaded) << error;
        fixtures_ = std::make_shared<const qvtest::FixtureSet>(std::move(*loaded));
        const std::string prefix(qvtest::kContextPath);
        server.onUnscripted([set = fixtures_, values = placeholders(), prefix](
                                const qvtest::FixtureServer::RecordedRequest& request) {
            const bool operation = request.path.rfind(prefix, 0) == 0;
            const auto* fixture = operation ? set->find(request.path.substr(prefix.size())) : nullptr;
            if (!fixture) {
                return qvtest::FixtureServer::Reply::json(
                    nlohmann::json{{"code", 404}, {"msg", "no fixture for " + request.path}, {"success", false}}
                        .dump(),
                    404);
            }
            return qvtest::replyOf(fixture->choose(request.body), values);
        });
    }

    std::optional<shell::AppRegistration> registrations_;
    std::shared_ptr<shell::AppDelegate> delegate_;
    std::shared_ptr<shell::NRBTabBarController> tabs_;
    std::shared_ptr<const qvtest::FixtureSet> fixtures_;
    ui::Size savedHitSize_;
};

}  // namespace roomtest
