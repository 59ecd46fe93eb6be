// The viewer screen: its build, the player's events, the close button of the clean page, the
// three ways out, the end of the live and what is left once it has gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Timer.h"
#include "live/LiveOverAlertView.h"
#include "live/LiveScrollView.h"
#include "live/LiveVideoView.h"
#include "live/TovuLiveAnchorView.h"
#include "support/ListDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"

namespace {

using live::LivePlayerViewController;
namespace PlayEvent = livevideo::PlayEvent;
using qvtest::FixtureServer;
using qvtest::ListDriver;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

// Exercises the viewer's live screen through the room fixture. Entering a room builds a scripted
// player whose video view lies beneath a two-page pager: the right page holds the anchor overlay
// and the left is a clean page reached by swiping. Tests emit player events, inject end-of-live
// notices of type "10", move the pager and tap buttons. They then check the waiting HUD, alerts,
// exit reports and IM quits, and the navigation stack. Leaving runs settle then runUntilIdle so
// the popped screen can be destroyed, and weak pointers then show that screen, pager, overlay and
// player are gone.
constexpr const char* kViewerExitPath = "/confined/exitChannel";
constexpr const char* kFollowPath = "/confined/editFollowingStatus";

// The end-of-live notice's content for room1 (its room, group and host).
nlohmann::json liveOver(std::int64_t viewers = 1532) {
    // By default the count is the room record's 1532. The ignored-notice test compares each of the
    // three ids against the room and overrides them one at a time.
    return {{"roomId", "30001"}, {"groupId", "room-30001"}, {"userId", roomtest::kHostId}, {"roomPersonCnt", viewers}};
}

class ViewerScreenTest : public roomtest::RoomTest {
protected:
    // Waiting means a HUD is present in the screen's view: buffering shows it, and playing, a
    // failed connection or the end card hides it.
    static bool waiting(const std::shared_ptr<LivePlayerViewController>& screen) {
        return WidgetFinder::hud(screen->view()) != nullptr;
    }
    // Counts IM quits of room1's group since the last clearImCalls. A way out with an exit report
    // quits twice, and one without a report quits once.
    static std::size_t quits() { return imQuits(*roomtest::room1().groupId); }
    // Leaves whatever went on and lets the screens that went be destroyed.
    void finishLeaving() {
        settle();
        runUntilIdle();
    }
    static ui::Size screenSize() { return ui::Screen::main().size(); }
};

// --- build --------------------------------------------------------------------------------------

TEST_F(ViewerScreenTest, BuildsThePagerOverTheVideoAndPlaysTheEntrysAddress) {
    // The second argument is the trial flag, which the player-event cases vary.
    auto screen = enterRoom(roomtest::room1(), false, false);
    ASSERT_TRUE(screen);
    const ui::Size size = screenSize();

    auto player = this->player();
    ASSERT_TRUE(player);
    EXPECT_EQ(screen->livePlayer(), player);
    EXPECT_EQ(player->config().connectRetryCount, 5);
    EXPECT_TRUE(player->config().enableAutoAdjustCacheTime);
    EXPECT_FALSE(player->config().enableHWAcceleration);
    // The player records its setup and then a single start with the entry's URL and 0; nothing
    // else is called while building.
    EXPECT_EQ(player->calls().calls(),
              (std::vector<std::string>{"setupVideoWidget", "startPlay " + screen->rtmpUrl() + " 0"}));
    // The first subview is the bottom-most, so the pager and every control are drawn over the
    // video.
    EXPECT_EQ(screen->view()->subviews().front(), player->videoView()) << "the video lies beneath everything";
    EXPECT_EQ(player->videoView()->frame(), screen->view()->bounds());
    EXPECT_TRUE(logged("播放结果：0"));

    const auto& pager = screen->scrollView();
    ASSERT_TRUE(pager->superview() == screen->view());
    EXPECT_EQ(pager->frame(), screen->view()->bounds());
    // The content is two pages wide and starts at the second, so the overlay page shows first and
    // a swipe back to offset 0 reaches the clean page.
    EXPECT_EQ(pager->contentSize(), (ui::Size{pager->frame().size.width * 2, 0}));
    EXPECT_EQ(pager->contentOffset(), (ui::Point{pager->frame().size.width, 0}));
    EXPECT_TRUE(pager->isPagingEnabled());
    EXPECT_FALSE(pager->bounces());
    EXPECT_FALSE(pager->showsHorizontalScrollIndicator());
    EXPECT_EQ(pager->toolBarType(), live::TovuLiveAnchorView::kViewerRole);

    const auto& overlay = pager->anchorView();
    ASSERT_TRUE(overlay);
    // The overlay sits at x = screen width, which is the second page of the pager.
    EXPECT_EQ(overlay->frame(), (ui::Rect{size.width, 0, size.width, size.height}));
    EXPECT_EQ(overlay->toolBarType(), live::TovuLiveAnchorView::kViewerRole);
    EXPECT_EQ(overlay->liveInfo(), screen->currentLiveInfo()) << "one room record, shared";
    EXPECT_EQ(overlay->delegate().get(), static_cast<live::TovuLiveAnchorViewDelegate*>(screen.get()));

    // The close button is created on the first scroll callback. The starting offset is set while
    // building, before any delegate is attached, so no button exists yet.
    EXPECT_FALSE(screen->closeButton()) << "the pager's first offset reached no delegate";
    EXPECT_TRUE(screen->prefersStatusBarHidden());
    EXPECT_TRUE(homeNavigation()->isNavigationBarHidden());
    EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled());

    // Leaving restores the navigation bar and the idle timer that the screen turned off.
    backHome();
    EXPECT_FALSE(homeNavigation()->isNavigationBarHidden());
    EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());

    // Asked for its pager or player before its view exists, a screen builds once.
    for (bool pagerFirst : {true, false}) {
        auto fresh = LivePlayerViewController::initWithRtmpUrl(screen->rtmpUrl(), false);
        fresh->setCurrentLiveInfo(std::make_shared<live::LiveInfo>(roomtest::room1()));
        // The casts to void only let the two pointer types share one variable for the non-null
        // check.
        const auto first = pagerFirst ? std::static_pointer_cast<void>(fresh->scrollView())
                                      : std::static_pointer_cast<void>(fresh->livePlayer());
        EXPECT_TRUE(first);
        EXPECT_EQ(fresh->scrollView()->superview(), fresh->view());
        EXPECT_EQ(fresh->livePlayer()->videoView()->superview(), fresh->view());
        EXPECT_EQ(fresh->livePlayer(), RoomTest::player()) << "one player";
    }
}

// Pausing stops the player and resuming starts it again with the same URL and 0, so stopPlay and
// startPlay are the last two recorded calls.
TEST_F(ViewerScreenTest, PauseStopsAndResumePlaysTheSameAddressAgain) {
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    screen->pauseLive();
    EXPECT_FALSE(player()->isPlaying());
    screen->resumeLive();
    EXPECT_TRUE(player()->isPlaying());
    EXPECT_EQ(player()->url(), screen->rtmpUrl());
    const auto& calls = player()->calls().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "stopPlay");
    EXPECT_EQ(calls.back(), "startPlay " + screen->rtmpUrl() + " 0");
}

// --- the player's events ------------------------------------------------------------------------

TEST_F(ViewerScreenTest, PlayerEventsToggleTheWaitingOverlayAndStartTheTrialOnce) {
    // waiting is the HUD state after all events, countdowns the number of times the overlay's
    // trial countdown began, and once the screen's flag set by the first Playing event.
    struct Case {
        const char* label;
        bool trial;
        std::vector<int> events;
        bool waiting;
        int countdowns;
        bool once;
    };
    // Traced: rebuffering on trial emits Playing twice yet counts one countdown, so only the first
    // Playing starts it. Playing then buffering ends waiting with once still set, since the flag
    // is never cleared.
    const std::vector<Case> cases = {
        {.label = "buffering", .trial = false, .events = {PlayEvent::Buffering}, .waiting = true, .countdowns = 0,
         .once = false},
        {.label = "buffering, then playing", .trial = false, .events = {PlayEvent::Buffering, PlayEvent::Playing},
         .waiting = false, .countdowns = 0, .once = true},
        {.label = "playing on trial", .trial = true, .events = {PlayEvent::Playing}, .waiting = false, .countdowns = 1,
         .once = true},
        {.label = "rebuffering on trial", .trial = true,
         .events = {PlayEvent::Buffering, PlayEvent::Playing, PlayEvent::Buffering, PlayEvent::Playing},
         .waiting = false, .countdowns = 1, .once = true},
        {.label = "buffering on trial", .trial = true, .events = {PlayEvent::Buffering}, .waiting = true,
         .countdowns = 0, .once = false},
        {.label = "playing, then buffering", .trial = false, .events = {PlayEvent::Playing, PlayEvent::Buffering},
         .waiting = true, .countdowns = 0, .once = true},
        {.label = "other events", .trial = true,
         .events = {PlayEvent::Connected, PlayEvent::FirstKeyFrame, PlayEvent::Reconnecting}, .waiting = false,
         .countdowns = 0, .once = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh entry per case, so isOnce and the countdown count start from zero.
        auto screen = enterRoom(roomtest::room1(), c.trial, false);
        ASSERT_TRUE(screen);
        for (int code : c.events) {
            ASSERT_TRUE(player()->emit(code));
            // Each event's handling runs before the next event is emitted.
            runUntilIdle();
        }
        EXPECT_EQ(waiting(screen), c.waiting);
        EXPECT_EQ(screen->scrollView()->anchorView()->countDownBeginCount(), c.countdowns);
        EXPECT_EQ(screen->isOnce(), c.once);
        // None of these events raises an alert; only a failed connection does.
        EXPECT_FALSE(WidgetFinder::currentAlert());
        backHome();
    }
}

TEST_F(ViewerScreenTest, AFailedConnectionClosesTheRoomDialogAndAlertsThenGoesBack) {
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    auto overlay = screen->scrollView()->anchorView();
    // Opens the room's leave question, so the failure must close a dialog that is already showing.
    overlay->closeButtonAction(nullptr);  // a room dialog open
    ASSERT_TRUE(awaitLeaveQuestion());
    ASSERT_TRUE(player()->emit(PlayEvent::Buffering));
    runUntilIdle();
    ASSERT_TRUE(player()->emit(PlayEvent::ConnectFailed));
    runUntilIdle();

    // The failed connection also hides the HUD the buffering event had shown.
    EXPECT_FALSE(waiting(screen));
    settle();
    EXPECT_FALSE(roomHint()) << "the room dialog closed";
    // Exactly one block alert, with the screen's title, message and single button constants;
    // tapping that button leaves.
    EXPECT_EQ(ui::BlockAlertView::visibleAlerts().size(), 1u);
    auto alert = WidgetFinder::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), LivePlayerViewController::kConnectFailedTitle);
    EXPECT_EQ(alert->message(), LivePlayerViewController::kConnectFailedMessage);
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), LivePlayerViewController::kConnectFailedButton);
    ASSERT_TRUE(WidgetFinder::tapAlertButton(0));
    finishLeaving();
    EXPECT_EQ(stack().size(), 1u);
}

TEST_F(ViewerScreenTest, ARoomClosedFromOutsideTakesItsDialogsWithIt) {
    // Runs once with the leave question open and once with the connection-failed alert open.
    for (const bool connectionFailed : {false, true}) {
        SCOPED_TRACE(connectionFailed ? "the connection-failed alert" : "the leave question");
        auto screen = enterRoom();
        ASSERT_TRUE(screen);
        if (connectionFailed) {
            ASSERT_TRUE(player()->emit(PlayEvent::ConnectFailed));
            runUntilIdle();
            ASSERT_TRUE(WidgetFinder::currentAlert());
        } else {
            screen->scrollView()->anchorView()->closeButtonAction(nullptr);
            ASSERT_TRUE(awaitLeaveQuestion());
        }
        // Another entry closes the room without asking, as a push entry does.
        homeNavigation()->popToRootViewController(false);
        // Dropping the test's pointer lets the popped screen be destroyed, and its dialogs must go
        // with it.
        screen.reset();
        settle();
        EXPECT_EQ(stack().size(), 1u);
        EXPECT_FALSE(roomHint());
        EXPECT_TRUE(ui::BlockAlertView::visibleAlerts().empty());
    }
}

// --- the close button of the clean page ---------------------------------------------------------

TEST_F(ViewerScreenTest, TheCloseButtonAppearsWithTheFirstScrollAndFadesInTowardsTheCleanPage) {
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    const double width = screenSize().width;
    const auto& pager = screen->scrollView();
    struct Case {
        double offset;
        double alpha;
    };
    // The alpha falls linearly from 1 on the clean page to 0 on the overlay page: alpha = 1 −
    // offset / width, so width/2 gives 0.5.
    for (const auto& c : std::vector<Case>{{width / 2, 0.5}, {0, 1}, {width, 0}}) {
        SCOPED_TRACE(c.offset);
        pager->setContentOffset({c.offset, 0});
        ASSERT_TRUE(screen->closeButton());
        EXPECT_DOUBLE_EQ(screen->closeButton()->alpha(), c.alpha);
    }
    settle();
    const auto& button = screen->closeButton();
    EXPECT_EQ(button->superview(), screen->view());
    EXPECT_GT(std::find(screen->view()->subviews().begin(), screen->view()->subviews().end(), button),
              std::find(screen->view()->subviews().begin(), screen->view()->subviews().end(), pager))
        << "above the pager";
    // A 25 by 25 button inset 15 from the top and right edges: x = bounds width − 15 − 25.
    EXPECT_EQ(button->frame(), (ui::Rect{screen->view()->bounds().size.width - 15 - 25, 15, 25, 25}));
    EXPECT_FALSE(TouchDriver::tap(button)) << "invisible on the overlay page, so it takes no touch";

    // A user's swipe to the clean page shows it, and a tap asks whether to leave.
    ASSERT_TRUE(ListDriver::page(pager, -1));
    EXPECT_EQ(pager->contentOffset().x, 0);
    EXPECT_DOUBLE_EQ(button->alpha(), 1);
    ASSERT_TRUE(TouchDriver::tap(button));
    auto question = awaitLeaveQuestion();
    ASSERT_TRUE(question);
    ASSERT_FALSE(question->bodyLabels().empty());
    EXPECT_EQ(question->bodyLabels()[0]->text(), live::TovuLiveAnchorView::kViewerLeaveQuestion);
}

// --- the three ways out -------------------------------------------------------------------------

TEST_F(ViewerScreenTest, EachWayOutSendsItsReportsAndQuits) {
    enum class Road { ConfirmedClose, UnfinishedTask, ConnectionFailed, EndCard };
    struct Case {
        const char* label;
        Road road;
        // This mirrors the 0 or 1 isShut values the table below lists for the two close cases.
        std::optional<std::string> isShut;  // the exit report's flag; none: no report
    };
    const std::vector<Case> cases = {
        {"confirmed close", Road::ConfirmedClose, "0"},
        {"close with an unfinished task", Road::UnfinishedTask, "1"},
        {"connection failed", Road::ConnectionFailed, std::nullopt},
        {"end card", Road::EndCard, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Weak, so the check after leaving can show that the screen was destroyed once the test
        // dropped its own pointer.
        std::weak_ptr<LivePlayerViewController> weak = enterRoom();
        auto screen = weak.lock();
        ASSERT_TRUE(screen);
        // Clears earlier IM calls so the quit count covers only this visit's leaving.
        clearImCalls();
        switch (c.road) {
            case Road::ConfirmedClose:
                ASSERT_TRUE(ListDriver::page(screen->scrollView(), -1));
                ASSERT_TRUE(TouchDriver::tap(screen->closeButton()));
                ASSERT_TRUE(awaitLeaveQuestion());
                // The second button of the leave question confirms leaving.
                ASSERT_TRUE(tapHintButton(1));
                break;
            case Road::UnfinishedTask:
                // Called directly with the unfinished-task flag set: this leaves without asking
                // and reports isShut "1".
                screen->closeAction(*screen->scrollView()->anchorView(), true);
                break;
            case Road::ConnectionFailed:
                ASSERT_TRUE(player()->emit(PlayEvent::ConnectFailed));
                runUntilIdle();
                ASSERT_TRUE(WidgetFinder::tapAlertButton(0));
                break;
            case Road::EndCard:
                injectNotice("10", liveOver());
                // Waits out the slide so the card's back button can take the tap.
                advance(LivePlayerViewController::kCardSlideDuration);
                ASSERT_TRUE(screen->overView());
                ASSERT_TRUE(TouchDriver::tap(screen->overView()->backButton()));
                break;
        }
        screen.reset();
        finishLeaving();
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(stack().size(), 1u);
        // Waits for one reply when an exit report is expected and for none otherwise, so the
        // report list below is complete.
        ASSERT_TRUE(awaitReplies(c.isShut ? 1 : 0));
        const auto reports = requestsTo(kViewerExitPath);
        if (c.isShut) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(bodyField(reports[0], "roomId"), "30001");
            EXPECT_EQ(bodyField(reports[0], "isShut"), c.isShut);
            EXPECT_EQ(quits(), 2u) << "on leaving and on destruction";
        } else {
            EXPECT_TRUE(reports.empty());
            EXPECT_EQ(quits(), 1u) << "on destruction only";
        }
        backHome();
    }
}

// --- end of live --------------------------------------------------------------------------------

TEST_F(ViewerScreenTest, TheEndCardReplacesTheRoomAndShowsHowManyWatched) {
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(player()->emit(PlayEvent::Buffering));
    runUntilIdle();
    ASSERT_TRUE(waiting(screen));

    // The notice swaps the pager for the card and hides the HUD. It also detaches the player's
    // listener, so the later buffering event shows nothing, but playback continues until the
    // screen goes.
    injectNotice("10", liveOver(1532));
    const auto& card = screen->overView();
    ASSERT_TRUE(card);
    EXPECT_FALSE(screen->scrollView()->superview()) << "the pager went";
    EXPECT_FALSE(waiting(screen));
    EXPECT_FALSE(player()->listener()) << "no further events";
    EXPECT_TRUE(player()->isPlaying()) << "playback stops with the screen";
    ASSERT_TRUE(player()->emit(PlayEvent::Buffering));
    runUntilIdle();
    EXPECT_FALSE(waiting(screen));

    const ui::Size size = screenSize();
    EXPECT_EQ(card->superview(), screen->view());
    EXPECT_EQ(card->frame(), (ui::Rect{0, 0, size.width, size.height}));
    // The card starts its slide-in animation at once, and the keys are empty after
    // kCardSlideDuration.
    EXPECT_FALSE(card->layer()->animationKeys().empty()) << "it slides in";
    advance(LivePlayerViewController::kCardSlideDuration);
    EXPECT_TRUE(card->layer()->animationKeys().empty());

    const auto label = card->seeCountLabel();
    ASSERT_TRUE(label && label->attributedText());
    EXPECT_EQ(label->attributedText()->string(), "1532人观看");
    // The count starts the text, so from there on everything carries the count's look.
    ASSERT_EQ(label->attributedText()->runs().size(), 1u);
    EXPECT_EQ(label->attributedText()->runs()[0].attributes.color, ui::Color::white());
    EXPECT_EQ(label->attributedText()->runs()[0].attributes.font, ui::Font::systemFont(15));
    // Both card buttons are rounded with radius 20 and clipped, with a white border of width 1.
    for (const auto& button : {card->attentHostButton(), card->backButton()}) {
        ASSERT_TRUE(button);
        EXPECT_EQ(button->layer()->cornerRadius(), 20);
        EXPECT_TRUE(button->clipsToBounds());
        EXPECT_EQ(button->layer()->borderWidth(), 1);
        EXPECT_EQ(button->layer()->borderColor(), ui::Color::white());
    }

    // A second end notice is ignored: the same card is kept with the first count of 1532.
    injectNotice("10", liveOver(99));
    EXPECT_EQ(screen->overView(), card) << "one end card";
    EXPECT_EQ(card->seeCountLabel()->attributedText()->string(), "1532人观看");
}

TEST_F(ViewerScreenTest, TheCountTextIsTheNoticesCountAsAWholeNumber) {
    // Zero, a small and a large count, each written as a plain integer followed by the 人观看 suffix.
    for (std::int64_t count : {0, 7, 100000}) {
        SCOPED_TRACE(count);
        auto screen = enterRoom();
        ASSERT_TRUE(screen);
        injectNotice("10", liveOver(count));
        ASSERT_TRUE(screen->overView());
        EXPECT_EQ(screen->overView()->seeCountLabel()->attributedText()->string(), std::to_string(count) + "人观看");
        backHome();
    }
}

TEST_F(ViewerScreenTest, FollowingFromTheEndCard) {
    // Refused: the server's message, and the card stays.
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    injectNotice("10", liveOver());
    advance(LivePlayerViewController::kCardSlideDuration);
    server.replyOnce(api(kFollowPath), refused("关注失败了"));
    ASSERT_TRUE(TouchDriver::tap(screen->overView()->attentHostButton()));
    // Reply counts are cumulative here: one after the refused follow, two after the accepted one.
    ASSERT_TRUE(awaitReplies(1));
    const auto follows = requestsTo(kFollowPath);
    ASSERT_EQ(follows.size(), 1u);
    EXPECT_EQ(bodyField(follows[0], "targetId"), roomtest::kHostId);
    EXPECT_EQ(bodyField(follows[0], "action"), "1");
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"关注失败了"});
    // After a refusal the viewer is still the current screen, so the card stays.
    EXPECT_EQ(viewer(), screen);

    // Accepted: "关注成功", then back.
    ASSERT_TRUE(TouchDriver::tap(screen->overView()->attentHostButton()));
    ASSERT_TRUE(awaitReplies(2));
    // An accepted follow toasts kFollowedText, and the settle that follows pops back to home.
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()).back(), LivePlayerViewController::kFollowedText);
    settle();
    EXPECT_EQ(stack().size(), 1u);
}

TEST_F(ViewerScreenTest, AnEndOfLiveNoticeForAnotherRoomIsIgnored) {
    struct Case {
        const char* label;
        nlohmann::json content;
        bool roomHasHost;
        bool ends;
    };
    auto with = [](const char* key, const char* value) {
        auto content = liveOver();
        content[key] = value;
        return content;
    };
    // Each id the notice names must equal the room's. A missing or empty field does not exclude
    // the notice, and when the room record has no host, the notice's userId is not compared, so
    // even 29999 ends the live.
    const std::vector<Case> cases = {
        {"this room", liveOver(), true, true},
        {"another roomId", with("roomId", "39999"), true, false},
        {"another groupId", with("groupId", "room-39999"), true, false},
        {"another host", with("userId", "29999"), true, false},
        {"naming no room", {{"roomPersonCnt", 12}}, true, true},
        {"empty names", {{"roomId", ""}, {"groupId", ""}, {"userId", ""}, {"roomPersonCnt", 12}}, true, true},
        {"a room record without host", with("userId", "29999"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        live::LiveInfo room = roomtest::room1();
        // Clears the room's host id for the case where the record has none.
        if (!c.roomHasHost) room.userId.reset();
        auto screen = enterRoom(room);
        ASSERT_TRUE(screen);
        injectNotice("10", c.content);
        // The card is shown, and the pager removed, exactly when the notice applies to this room.
        EXPECT_EQ(screen->overView() != nullptr, c.ends);
        EXPECT_EQ(screen->scrollView()->superview() != nullptr, !c.ends);
        backHome();
    }
}

// --- lifetime -----------------------------------------------------------------------------------

TEST_F(ViewerScreenTest, AfterLeavingNothingOfTheRoomIsLeftAndLateRepliesChangeNothing) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Every observer the screen adds must be gone after leaving, so the count is noted before
    // entering.
    const auto observersBefore = center.observerCount();

    // Confirmed close with the exit report held back.
    auto heldExit = ok();
    // Delayed well past the leave, so the exit reply arrives after the screen is gone.
    heldExit.delaySeconds = 30;
    server.replyOnce(api(kViewerExitPath), heldExit);
    std::weak_ptr<LivePlayerViewController> screen = enterRoom();
    ASSERT_FALSE(screen.expired());
    std::weak_ptr<live::LiveScrollView> pager = screen.lock()->scrollView();
    std::weak_ptr<live::TovuLiveAnchorView> overlay = pager.lock()->anchorView();
    auto player = this->player();
    ASSERT_TRUE(player);
    // The confirmed close without an unfinished task.
    screen.lock()->closeAction(*overlay.lock(), false);
    settle();
    runUntilIdle();
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(pager.expired());
    EXPECT_TRUE(overlay.expired());
    // A use count of 1 means the screen and its parts released the player.
    EXPECT_EQ(player.use_count(), 1) << "only this test holds the player";
    EXPECT_EQ(player->calls().count("stopPlay"), 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->listener());
    std::weak_ptr<livevideo::ScriptedLivePlayer> weakPlayer = player;
    player.reset();
    EXPECT_TRUE(weakPlayer.expired());
    // After leaving, the observer count is the same as before entering.
    EXPECT_EQ(center.observerCount(), observersBefore);

    // The exit report was sent even though the screen is gone; its late reply must leave the stack
    // at home.
    ASSERT_TRUE(server.waitForRequestsFor(api(kViewerExitPath), 1, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(2));
    EXPECT_EQ(stack().size(), 1u);

    // Back from the end card with the follow reply held back.
    server.clearRequests();
    auto heldFollow = ok(R"({"status": 1})");
    heldFollow.delaySeconds = 30;
    server.replyOnce(api(kFollowPath), heldFollow);
    screen = enterRoom();
    injectNotice("10", liveOver());
    advance(LivePlayerViewController::kCardSlideDuration);
    // The follow request goes out, and then the user backs out before its reply arrives.
    ASSERT_TRUE(TouchDriver::tap(screen.lock()->overView()->attentHostButton()));
    ASSERT_TRUE(server.waitForRequestsFor(api(kFollowPath), 1, kWait));
    ASSERT_TRUE(TouchDriver::tap(screen.lock()->overView()->backButton()));
    settle();
    runUntilIdle();
    EXPECT_TRUE(screen.expired());
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    // Gives any late toast time to appear; none may show on home or on the window.
    advance(1);
    EXPECT_EQ(stack().size(), 1u);
    EXPECT_TRUE(WidgetFinder::toastTexts(home()->view()).empty());
    EXPECT_TRUE(WidgetFinder::windowToasts().empty());
    EXPECT_EQ(center.observerCount(), observersBefore);
}

TEST_F(ViewerScreenTest, RepeatedVisitsLeaveNothingBehind) {
    // One visit: handed over, playing, buffering, the live ends, back from the end card.
    auto visit = [this] {
        auto screen = live::QXPushModule::handOver(homeNavigation(), std::string(roomtest::kMediaBase) + "/room1",
                                                   true, roomtest::room1());
        ASSERT_TRUE(screen);
        settle();
        ASSERT_TRUE(player()->emit(PlayEvent::Playing));
        ASSERT_TRUE(player()->emit(PlayEvent::Buffering));
        runUntilIdle();
        injectNotice("10", liveOver());
        advance(LivePlayerViewController::kCardSlideDuration);
        ASSERT_TRUE(TouchDriver::tap(screen->overView()->backButton()));
        screen.reset();
        settle();
        runUntilIdle();
    };
    expectVisitsLeaveNothingBehind(visit);
    // The factory's list of scripted players is empty: no player outlives its screen after the
    // repeated visits.
    EXPECT_EQ(livevideo::LiveVideoFactory::scriptedPlayers().size(), 0u) << "every player went with its screen";
}

}  // namespace
