// The host screen: its two routes, the road from the form to the summary on the shipped
// fixtures, the publisher's events, the camera, the clean page's close button, the ways the
// ending can go and what destruction leaves.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "HostLiveFixture.h"
#include "live/EndLiveAlert.h"
#include "live/EndLiveGiftView.h"
#include "live/LiveScrollView.h"
#include "live/LiveVideoView.h"
#include "live/TovuLiveAnchorView.h"
#include "shell/ScreenRegistry.h"
#include "support/ListDriver.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/BlockAlertView.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

namespace {

using hosttest::kExitPath;
using hosttest::kStartPath;
using hosttest::kStopPath;
using live::HostLiveViewController;
namespace PushEvent = livevideo::PushEvent;
using qvtest::WidgetFinder;

// Adds helpers over HostTest for the states these tests check: whether the waiting HUD shows,
// whether the host overlay is up, which summary is presented, and holding the stop report's reply
// so the gap between the reports going out and the summary can be seen.
class HostScreenTest : public hosttest::HostTest {
protected:
    // Looks in the screen's own view and in its navigation controller's view. The start tap puts
    // the HUD over the container (see the form road test), so checking only the screen's view
    // would miss that case.
    static bool waiting(const std::shared_ptr<HostLiveViewController>& screen) {
        return WidgetFinder::hud(screen->view()) != nullptr ||
               (screen->navigationController() && WidgetFinder::hud(screen->navigationController()->view()));
    }
    // Both conditions are needed: before the push starts the pager is attached but hidden, and
    // once the summary shows it has been removed from its superview.
    static bool overlayShown(const std::shared_ptr<HostLiveViewController>& screen) {
        return screen->scrollView()->superview() && !screen->scrollView()->isHidden();
    }
    // Null when nothing is presented or when the presented content is not an EndLiveAlert, so
    // tests can assert its absence without a crash.
    std::shared_ptr<live::EndLiveAlert> summary() const {
        auto presenter = WidgetFinder::presentedAlert(*appWindow());
        return presenter ? std::dynamic_pointer_cast<live::EndLiveAlert>(presenter->contentView()) : nullptr;
    }
    // The stop report's reply (the shipped summary) is held by a gate until releaseHeldReplies.
    void holdStopReply() {
        // The fixture reply is scripted first, then one reply on the path is gated. It reaches the
        // screen only after server.releaseHeldReplies().
        server.replyOnce(api(kStopPath), fixtureReply(kStopPath, "summary"));
        holdReplies(kStopPath, 1);
    }
    // Both reports out, the stop report's reply held. (The exit report may reach the server
    // before or after the stop report: each is waited for by its path.)
    ::testing::AssertionResult awaitBothReports() {
        // Waited for by path rather than by request count, because the exit and stop reports may
        // arrive in either order. Fails with a message after kWait.
        if (!server.waitForRequestsFor(api(kExitPath), 1, kWait)) {
            return ::testing::AssertionFailure() << "no exit report";
        }
        // Succeeds once the stop report has reached the server and its reply sits in the gate.
        return awaitHeld(kStopPath, 1);
    }
    static nlohmann::json body(const qvtest::FixtureServer::RecordedRequest& request) {
        return nlohmann::json::parse(request.body);
    }
};

// --- routes ---------------------------------------------------------------------------------

TEST_F(HostScreenTest, TheTaskRouteNeedsBothTheWantOrderAndThePushAddress) {
    // One want order serves the two rows that pass a task.
    tasks::TaskInfo order;
    order.taskId = "T-1";
    // Each row sets initWithTaskInfo's optional task and push address and gives the route expected
    // from them. Only the row with both gives the task route.
    const struct {
        const char* name;
        std::optional<tasks::TaskInfo> task;
        std::optional<std::string> url;
        bool taskRoute;
    } cases[] = {
        {"both", order, hosttest::pushUrl(), true},
        {"address only", std::nullopt, hosttest::pushUrl(), false},
        {"want order only", order, std::nullopt, false},
        {"neither", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row passes the same room id and group; only the task route reads them into
        // liveInfo (checked below).
        auto screen = openHost(HostLiveViewController::initWithTaskInfo(c.task, c.url, "30200", "5", "room-30200"));
        ASSERT_TRUE(pusher());
        // The preview starts on both routes, and the preview view is the screen view's first
        // subview so it draws behind everything else.
        EXPECT_TRUE(pusher()->isPreviewing());
        EXPECT_EQ(pusher()->previewView()->superview(), screen->view());
        EXPECT_EQ(screen->view()->subviews().front(), pusher()->previewView()) << "behind everything";
        EXPECT_EQ(screen->isTaskRoute(), c.taskRoute);
        if (c.taskRoute) {
            EXPECT_FALSE(screen->startView()) << "no form";
            // The task route starts pushing at once to the given address, with no form; it is the
            // publisher's last recorded call.
            EXPECT_EQ(pusher()->calls().calls().back(), "startPush " + hosttest::pushUrl());
            EXPECT_TRUE(waiting(screen));
            EXPECT_TRUE(screen->scrollView()->isHidden());
            EXPECT_EQ(screen->liveInfo()->roomId, "30200");
            EXPECT_EQ(screen->liveInfo()->groupId, "room-30200");
            // Unlike the form route, which joins its group exactly once after the start reply.
            EXPECT_EQ(imJoins("room-30200"), 0u) << "the task route joins no group";
            // The waiting overlay lifts and the overlay shows only when the publisher reports
            // PushStarted.
            pushStarts();
            EXPECT_FALSE(waiting(screen));
            EXPECT_TRUE(overlayShown(screen));
            EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"直播成功"});
        } else {
            ASSERT_TRUE(screen->startView());
            EXPECT_FALSE(screen->startView()->isHidden());
            EXPECT_EQ(pusher()->calls().count("startPush"), 0);
            EXPECT_FALSE(waiting(screen));
        }
        // Each row ends with backHome before the next row's screen is opened.
        backHome();
    }
}

TEST_F(HostScreenTest, ThePublishMenusLiveEntryMakesTheHostScreen) {
    // The registry's kHostLive entry builds a HostLiveViewController.
    EXPECT_TRUE(std::dynamic_pointer_cast<HostLiveViewController>(
        shell::ScreenRegistry::make(shell::ScreenRegistry::kHostLive)));
}

// --- the form road ----------------------------------------------------------------------------

TEST_F(HostScreenTest, FromTheFormToTheSummaryAndBack) {
    auto screen = openHost();
    // The publisher settings the screen applies on opening: beauty 10, whitening 3, auto bitrate
    // and noise suppression on, hardware acceleration off.
    EXPECT_TRUE(pusher()->config()->beautyLevel == 10 && pusher()->config()->whiteningLevel == 3);
    EXPECT_TRUE(pusher()->config()->enableAutoBitrate && pusher()->config()->enableNoiseSuppression);
    EXPECT_FALSE(pusher()->config()->enableHWAcceleration);

    fillForm(screen);
    // fillForm leaves the agreement ticked; this tap unticks it, so the request carries
    // isAgreeProtocol false.
    ASSERT_TRUE(qvtest::TouchDriver::tap(screen->startView()->agreeImageView()));  // unticked
    const auto before = server.requestCount();
    ASSERT_TRUE(qvtest::TouchDriver::tap(screen->startView()->startButton()));
    // Checked straight after the tap, before the start reply, on the navigation container's view.
    EXPECT_TRUE(WidgetFinder::hud(homeNavigation()->view())) << "the waiting overlay covers the container";
    ASSERT_TRUE(awaitReplies(before + 1));

    // The request.
    const auto starts = requestsTo(kStartPath);
    ASSERT_EQ(starts.size(), 1u);
    const auto sent = body(starts[0]);
    // Keys the form route must send; the next line lists keys it must leave out.
    for (const char* key : {"channelId", "channelName", "title", "ticketPrice", "secret", "isTrySee",
                            "isAgreeProtocol", "minRewardAmt", "tags", "source", "outputRate"}) {
        EXPECT_TRUE(sent.contains(key)) << key;
    }
    for (const char* key : {"ann", "taskId", "secretNumber"}) EXPECT_FALSE(sent.contains(key)) << key;
    EXPECT_EQ(sent["isAgreeProtocol"], false);
    // False because fillForm leaves the private switch off.
    EXPECT_EQ(sent["secret"], false);
    EXPECT_EQ(sent["source"], "1");
    EXPECT_EQ(sent["outputRate"], "1");
    EXPECT_EQ(sent["channelId"], "c1");  // the first shipped channel
    // 0 because fillForm picks "免费" on the ticket row.
    EXPECT_EQ(sent["ticketPrice"], 0);
    // The single tag from fillForm goes as an array of one object with its id, name and index.
    EXPECT_EQ(sent["tags"], (nlohmann::json::array({{{"tagId", "101"}, {"tagName", "唱歌"}, {"tagIndex", 1}}})));

    // Started: group joined, ids kept, the room record made, pushing under the waiting overlay.
    EXPECT_EQ(imJoins(hosttest::kGroupId), 1u);
    // The ids come from the shipped start reply.
    EXPECT_EQ(screen->roomId(), hosttest::kRoomId);
    EXPECT_EQ(screen->groupId(), hosttest::kGroupId);
    const auto& room = screen->liveInfo();
    ASSERT_TRUE(room);
    // Name, avatar and id come from the signed-in user; the cover is the one HostTest::SetUp put
    // in the user record.
    EXPECT_EQ(room->name, roomtest::kViewerName);
    EXPECT_EQ(room->avatar, roomtest::kViewerAvatar);
    EXPECT_EQ(room->userId, roomtest::kViewerId);
    EXPECT_EQ(room->coverUrl, hosttest::kCover);
    EXPECT_EQ(room->viewerCount, 0);
    EXPECT_EQ(room->roomId, hosttest::kRoomId);
    // The form route's record has neither a pull address nor a task id.
    EXPECT_FALSE(room->rtmpPullAddr || room->taskId);
    // The overlay holds the same record object, not a copy of equal values.
    EXPECT_EQ(screen->scrollView()->anchorView()->liveInfo(), room);
    EXPECT_EQ(screen->scrollView()->toolBarType(), live::TovuLiveAnchorView::kHostRole);
    EXPECT_EQ(pusher()->pushUrl(), hosttest::pushUrl());
    // Until PushStarted the HUD stays up and the pager stays hidden.
    EXPECT_TRUE(waiting(screen));
    EXPECT_TRUE(screen->scrollView()->isHidden());

    // Live.
    pushStarts();
    EXPECT_FALSE(waiting(screen));
    EXPECT_TRUE(screen->startView()->isHidden());
    EXPECT_TRUE(overlayShown(screen));
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"直播成功"});

    // Ending: both reports, the push stopped, waiting; no summary before the stop reply.
    holdStopReply();
    const auto seen = server.requestCount();
    confirmLeaving(screen);
    // The push stops at confirmation, before any report is answered.
    EXPECT_EQ(pusher()->calls().count("stopPush"), 1);
    ASSERT_TRUE(awaitBothReports());
    // A second passes to show that time alone does not bring the summary.
    advance(1);
    EXPECT_TRUE(waiting(screen));
    EXPECT_FALSE(summary()) << "not before the stop report has answered";
    server.releaseHeldReplies();
    // Two replies: the released stop reply and the exit reply.
    ASSERT_TRUE(awaitReplies(seen + 2));
    settle();
    const auto stops = requestsTo(kStopPath);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(bodyField(stops[0], "roomId"), hosttest::kRoomId);
    const auto exits = requestsTo(kExitPath);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(bodyField(exits[0], "roomId"), hosttest::kRoomId);
    // The exit report from the host's ending sends isShut "0".
    EXPECT_EQ(bodyField(exits[0], "isShut"), "0");
    EXPECT_EQ(imQuits(hosttest::kGroupId), 0u) << "the host never leaves the group";

    // The summary, over the preview, the pager gone.
    auto shown = summary();
    ASSERT_TRUE(shown);
    // The income "12.5" and the three gift cells come from the shipped "summary" reply.
    EXPECT_EQ(shown->closeLive()->ticketIncome, "12.5");
    EXPECT_EQ(shown->giftView()->cells().size(), 3u);
    EXPECT_FALSE(screen->scrollView()->superview());
    EXPECT_FALSE(waiting(screen));
    // The preview keeps running while the summary shows; it stops only when the screen is
    // destroyed (see DestructionStopsThePreviewAndThePush).
    EXPECT_TRUE(pusher()->isPreviewing()) << "the preview runs until the screen goes";
    EXPECT_EQ(topScreen(), screen);

    // The summary's enter button leaves the host screen and dismisses the summary.
    ASSERT_TRUE(qvtest::TouchDriver::tap(shown->enterButton()));
    settle();
    EXPECT_EQ(topScreen(), home()) << "confirm leaves the screen";
    EXPECT_FALSE(summary());
}

TEST_F(HostScreenTest, ARefusedStartKeepsTheFormAndASecondStartSendsAgain) {
    auto screen = openHost();
    fillForm(screen);
    // A refused start keeps the form and its text, starts no push and joins no group. The second
    // tap then gets the default reply and goes live normally.
    server.replyOnce(api(kStartPath), refused("开播失败，请稍后再试"));
    tapStart(screen);
    settle();
    EXPECT_FALSE(waiting(screen));
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"开播失败，请稍后再试"});
    EXPECT_EQ(screen->startView()->infoView()->textField()->text(), "今晚唱歌");
    EXPECT_FALSE(screen->startView()->isHidden());
    EXPECT_EQ(pusher()->calls().count("startPush"), 0);
    EXPECT_EQ(imJoins(hosttest::kGroupId), 0u);

    tapStart(screen);
    // Two start requests: the refused one and the retry.
    EXPECT_EQ(requestsTo(kStartPath).size(), 2u);
    EXPECT_EQ(pusher()->pushUrl(), hosttest::pushUrl());
}

TEST_F(HostScreenTest, TheFormsCloseButtonPopsTheScreen) {
    auto screen = openHost();
    // The form's close button pops the screen back to home.
    ASSERT_TRUE(qvtest::TouchDriver::tap(screen->startView()->closeButton()));
    settle();
    EXPECT_EQ(topScreen(), home());
}

// --- publisher events -----------------------------------------------------------------------

TEST_F(HostScreenTest, ARepeatedStartToastsAgainAndAClosedConnectionOnlyToasts) {
    auto screen = openHost();
    goLive(screen);
    // A second PushStarted while already live: the toast list still holds one entry, because the
    // new toast replaces the old one.
    ASSERT_TRUE(pusher()->emit(PushEvent::PushStarted));
    runUntilIdle();
    // Toasted again: the second takes the first one's place.
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), (std::vector<std::string>{"直播成功"}));
    EXPECT_TRUE(overlayShown(screen));

    const auto seen = server.requestCount();
    // A closed connection only toasts on the window: the overlay stays, no report goes out, the
    // push is not restarted and the screen stays on top.
    ASSERT_TRUE(pusher()->emit(PushEvent::ConnectionClosed));
    runUntilIdle();
    EXPECT_EQ(windowToastTexts(), std::vector<std::string>{"推流已被主动断开，请重新直播。"});
    EXPECT_TRUE(overlayShown(screen));
    EXPECT_FALSE(waiting(screen));
    EXPECT_EQ(server.requestCount(), seen) << "no stop, no exit";
    EXPECT_EQ(pusher()->calls().count("startPush"), 1) << "no retry";
    EXPECT_EQ(topScreen(), screen);
}

TEST_F(HostScreenTest, APushThatCannotStartEndsTheWaitingAndLeavesTheCloseFlowOpen) {
    auto screen = openHost();
    fillForm(screen);
    tapStart(screen);
    ASSERT_TRUE(waiting(screen));
    // PushFailed during the wait lifts the HUD and shows the overlay, so the normal close flow can
    // still send both reports and reach the summary.
    ASSERT_TRUE(pusher()->emit(PushEvent::PushFailed));
    runUntilIdle();
    EXPECT_FALSE(waiting(screen));
    EXPECT_EQ(windowToastTexts(), std::vector<std::string>{"推流已被主动断开，请重新直播。"});
    EXPECT_TRUE(overlayShown(screen));

    const auto seen = server.requestCount();
    confirmLeaving(screen);
    ASSERT_TRUE(awaitReplies(seen + 2));
    EXPECT_EQ(requestsTo(kStopPath).size(), 1u);
    EXPECT_EQ(requestsTo(kExitPath).size(), 1u);
    settle();
    EXPECT_TRUE(summary());
}

TEST_F(HostScreenTest, APushAddressThePublisherRefusesEndsTheWaitingToo) {
    tasks::TaskInfo order;
    order.taskId = "T-3";
    // The publisher rejects this address before startPush is recorded. The screen reacts as it
    // does to a failed push: it drops the HUD and shows the toast and the overlay.
    auto screen = openHost(HostLiveViewController::initWithTaskInfo(order, "http://127.0.0.1/not-a-push-address",
                                                                     "30300", std::nullopt, "room-30300"));
    runUntilIdle();
    EXPECT_EQ(pusher()->calls().count("startPush"), 0) << "refused at once";
    EXPECT_FALSE(waiting(screen));
    EXPECT_EQ(windowToastTexts(), std::vector<std::string>{"推流已被主动断开，请重新直播。"});
    EXPECT_TRUE(overlayShown(screen));
}

TEST_F(HostScreenTest, TheCameraButtonSwitchesTheCameraAndOtherButtonsDoNothing) {
    auto screen = openHost();
    goLive(screen);
    // Through the overlay's toolbar dispatch, as its buttons reach the screen.
    auto overlay = screen->scrollView()->anchorView();
    ASSERT_EQ(overlay->delegate().get(), static_cast<live::TovuLiveAnchorViewDelegate*>(screen.get()));
    // A button type other than kCameraButtonType reaches the delegate and changes nothing.
    overlay->toolBarClick(3);
    EXPECT_EQ(pusher()->calls().count("switchCamera"), 0);
    EXPECT_TRUE(pusher()->isFrontCamera());
    // Each camera click flips between the front and back cameras, starting from the front one.
    overlay->toolBarClick(HostLiveViewController::kCameraButtonType);
    EXPECT_FALSE(pusher()->isFrontCamera());
    overlay->toolBarClick(HostLiveViewController::kCameraButtonType);
    EXPECT_TRUE(pusher()->isFrontCamera());
}

TEST_F(HostScreenTest, TheCleanPagesCloseButtonFadesInAndRunsTheCloseFlow) {
    auto screen = openHost();
    goLive(screen);
    const double width = ui::Screen::main().size().width;
    // Halfway to the clean page the close button is at alpha 0.5. Paging fully to it gives 1.0,
    // and the frame follows the screen width: at 375 points wide the button sits at x 335.
    screen->scrollView()->setContentOffset({width / 2, 0}, false);
    ASSERT_TRUE(screen->closeButton());
    EXPECT_DOUBLE_EQ(screen->closeButton()->alpha(), 0.5);
    ASSERT_TRUE(qvtest::ListDriver::page(screen->scrollView(), -1));
    settle();
    EXPECT_DOUBLE_EQ(screen->closeButton()->alpha(), 1.0);
    EXPECT_EQ(screen->closeButton()->frame(), (ui::Rect{width - 40, 15, 25, 25}));
    ASSERT_TRUE(qvtest::TouchDriver::tap(screen->closeButton()));
    auto question = awaitLeaveQuestion();
    ASSERT_TRUE(question) << "the close flow asks";
    ASSERT_FALSE(question->bodyLabels().empty());
    // The leave question carries the host's text. Button 0 is then tapped, not button 1, which
    // confirmLeaving uses to confirm.
    EXPECT_EQ(question->bodyLabels()[0]->text(), live::TovuLiveAnchorView::kHostLeaveQuestion);
    ASSERT_TRUE(tapHintButton(0));
}

// --- ending ---------------------------------------------------------------------------------

TEST_F(HostScreenTest, ARefusedStopReportIsAToastAndASecondConfirmationSendsItAgain) {
    auto screen = openHost();
    goLive(screen);
    // A refused stop report gives a toast and no summary, and leaves the screen up. A second
    // confirmation sends the stop report again and reaches the summary, while the push is never
    // started twice.
    server.replyOnce(api(kStopPath), refused("结束直播失败"));
    auto seen = server.requestCount();
    confirmLeaving(screen);
    ASSERT_TRUE(awaitReplies(seen + 2));
    settle();
    EXPECT_FALSE(waiting(screen));
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()).back(), "结束直播失败");
    EXPECT_FALSE(summary());
    EXPECT_EQ(topScreen(), screen);

    seen = server.requestCount();
    confirmLeaving(screen);
    ASSERT_TRUE(awaitReplies(seen + 2));
    settle();
    EXPECT_EQ(requestsTo(kStopPath).size(), 2u);
    EXPECT_EQ(pusher()->calls().count("startPush"), 1);
    ASSERT_TRUE(summary());
}

TEST_F(HostScreenTest, WithoutARoomIdNoReportGoesAndTheScreenGoesBack) {
    tasks::TaskInfo order;
    order.taskId = "T-2";
    // A task route with no room id, count or group: ending sends neither report and the screen
    // goes back home.
    auto screen = openHost(HostLiveViewController::initWithTaskInfo(order, hosttest::pushUrl(), std::nullopt,
                                                                     std::nullopt, std::nullopt));
    pushStarts();
    auto publisher = pusher();
    confirmLeaving(screen);
    // Dropping the test's reference lets the screen be destroyed, which stops the push a second
    // time.
    screen.reset();
    settle();
    runUntilIdle();
    EXPECT_EQ(publisher->calls().count("stopPush"), 2) << "stopped at the end and again when destroyed";
    EXPECT_TRUE(requestsTo(kStopPath).empty());
    EXPECT_TRUE(requestsTo(kExitPath).empty());
    EXPECT_EQ(topScreen(), home());
}

TEST_F(HostScreenTest, RepliesAfterTheScreenWentChangeNothing) {
    auto screen = openHost();
    goLive(screen);
    auto publisher = pusher();
    holdStopReply();
    const auto seen = server.requestCount();
    confirmLeaving(screen);
    // The screen is popped and released while the stop reply is still held, so its reply arrives
    // with no screen to act on.
    homeNavigation()->popViewController(false);
    // The weak pointer shows the controller really was destroyed before the replies came.
    std::weak_ptr<HostLiveViewController> gone = screen;
    screen.reset();
    settle();
    runUntilIdle();
    EXPECT_TRUE(gone.expired());
    ASSERT_TRUE(awaitBothReports());
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(seen + 2));
    settle();
    EXPECT_FALSE(summary());
    EXPECT_EQ(topScreen(), home());
    EXPECT_EQ(publisher->calls().count("stopPreview"), 1);
    EXPECT_FALSE(publisher->isPushing());
}

TEST_F(HostScreenTest, DestructionStopsThePreviewAndThePush) {
    auto screen = openHost();
    goLive(screen);
    auto publisher = pusher();
    ASSERT_TRUE(publisher->isPushing());
    std::weak_ptr<HostLiveViewController> gone = screen;
    // Destroyed while live without the close flow: the preview and the push are each stopped once,
    // and the listener is cleared so later events cannot reach the freed screen.
    screen.reset();
    backHome();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(publisher->calls().count("stopPreview"), 1);
    EXPECT_EQ(publisher->calls().count("stopPush"), 1);
    EXPECT_FALSE(publisher->isPreviewing());
    EXPECT_FALSE(publisher->isPushing());
    EXPECT_FALSE(publisher->listener()) << "no event reaches the screen";
}

}  // namespace
