// Trial viewing: the ten-second countdown with its pay button, the ticket dialog when it runs
// out, paying early, and every road out of the room.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RoomToolsFixture.h"
#include "foundation/RunLoop.h"
#include "live/LiveScrollView.h"
#include "live/RoomTrial.h"
#include "live/TovuLiveAnchorView.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ToastView.h"
#include "ui/Window.h"
#include "widgets/HintAlertView.h"
#include "widgets/RLKCountdownLabel.h"

namespace {

using live::RoomTrial;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

// The countdown's ten images, one second each, and a little more.
constexpr double kTrialLength = 10.5;

// Fixture for the trial tests. It records when the trial began so later steps can be timed from
// it, counts the player's start and stop calls, covers the room with a pushed screen, and builds
// held or priced replies.
class RoomTrialTest : public roomtest::RoomToolsTest {
protected:
    // The room entered on trial and playing: the countdown runs; the requests so far answered
    // and forgotten.
    std::shared_ptr<live::TovuLiveAnchorView> enterOnTrial() {
        auto screen = enterRoom(roomtest::room1(), true);
        // The start time is taken right after entering, before the replies are awaited, so
        // advanceTo counts from entry.
        began_ = foundation::RunLoop::main().now();
        // On a failed entry the helper returns null and the caller's ASSERT fails.
        if (!screen) return nullptr;
        EXPECT_TRUE(awaitReplies(server.requestCount()));
        settle();
        // Requests are cleared so that later counts, and awaitReplies(1), cover only what came
        // after entry.
        server.clearRequests();
        return screen->scrollView()->anchorView();
    }
    static std::shared_ptr<ui::Button> payButton(live::TovuLiveAnchorView& overlay) {
        auto trial = RoomTrial::existing(overlay);
        // Null when the overlay has no trial.
        return trial ? trial->takeTicketButton() : nullptr;
    }
    static int plays() { return player()->calls().count("startPlay"); }
    static int stops() { return player()->calls().count("stopPlay"); }
    // The countdown runs out and the settings request is answered.
    void runOut() {
        // 10.5 s puts the clock past the countdown's ten one-second images. Since requests were
        // cleared at entry, one reply is the settings reply.
        advance(kTrialLength);
        EXPECT_TRUE(awaitReplies(1)) << "the settings request";
        settle();
    }
    // The clock moved to `seconds` after the trial began.
    void advanceTo(double seconds) {
        // The step is measured from began_. If the trial began at 100 and the clock is at 103,
        // advanceTo(9.5) advances 6.5 s. A time already passed gives a negative step and fails.
        const double dt = began_ + seconds - foundation::RunLoop::main().now();
        ASSERT_GE(dt, 0) << "already " << foundation::RunLoop::main().now() - began_ << " s into the trial";
        advance(dt);
    }
    // A screen pushed over the room, as the charm entry does, and taken off again.
    void coverTheRoom(const std::shared_ptr<live::TovuLiveAnchorView>& overlay) {
        // Tapping the charm view pushes the charm rank screen, which takes the overlay out of the
        // window.
        ASSERT_TRUE(TouchDriver::tap(overlay->chramView()));
        settle();
        ASSERT_EQ(topScreen()->className(), "CharmRankViewController");
        ASSERT_FALSE(overlay->window()) << "covered";
    }
    void uncoverTheRoom() {
        homeNavigation()->popViewController(true);
        settle();
        ASSERT_TRUE(viewer());
    }
    static qvtest::FixtureServer::Reply heldReply(qvtest::FixtureServer::Reply reply) {
        // The reply is delayed by kWait, so the test can release it with releaseHeldReplies at the
        // moment it chooses.
        reply.delaySeconds = kWait;
        return reply;
    }
    static qvtest::FixtureServer::Reply settingsWithPrice(double price) {
        // A settings reply that marks the room as a trial and sets its ticket price.
        return ok(nlohmann::json{{"roomId", "30001"}, {"ticketPrice", price}, {"isTrySee", true}}.dump());
    }

    double began_ = 0;
};

TEST_F(RoomTrialTest, RunningOutStopsThePlayAndAsksForTheTicketAtItsPrice) {
    struct Case {
        double price;
        const char* shown;
    };
    // The price is shown with two decimals, so 12.345 becomes "12.35". A price of zero shows "免费".
    const Case cases[] = {{5, "5.00"}, {0, "免费"}, {12.345, "12.35"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        auto overlay = enterOnTrial();
        ASSERT_TRUE(overlay);
        ASSERT_TRUE(payButton(*overlay));
        EXPECT_FALSE(payButton(*overlay)->isHidden()) << "shown as the countdown begins";
        // At 9 s the countdown still runs: nothing has been asked and nothing stopped.
        advance(kTrialLength - 1.5);
        EXPECT_TRUE(requestsTo("/confined/getRoomSet").empty()) << "still counting";
        EXPECT_EQ(stops(), 0);

        // The reply is queued before the countdown ends, so the end-of-trial request gets it.
        server.replyOnce(api("/confined/getRoomSet"), settingsWithPrice(c.price));
        runOut();
        const auto asked = requestsTo("/confined/getRoomSet");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(bodyField(asked[0], "roomId"), "30001");
        EXPECT_EQ(stops(), 1) << "the stream stopped";
        EXPECT_TRUE(payButton(*overlay)->isHidden());
        // The room info holds the price as the formatted text.
        EXPECT_EQ(overlay->liveInfo()->ticketPrice, c.shown);

        auto hint = roomHint();
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->alertType(), live::HintAlertView::kTicket);
        EXPECT_FALSE(qvtest::ViewFinder::byText(hint, RoomTrial::kTrialOverTitle).empty());
        EXPECT_FALSE(qvtest::ViewFinder::byText(hint, std::string("门票:") + c.shown).empty());
        ASSERT_EQ(hint->buttons().size(), 2u);
        EXPECT_EQ(hint->buttons()[0]->currentTitle(), "取消");
        EXPECT_EQ(hint->buttons()[1]->currentTitle(), "确定");
        // tapBackground returns false: tapping outside does not close the dialog.
        EXPECT_FALSE(WidgetFinder::presentedAlert(*appWindow())->tapBackground()) << "only its buttons close it";
        leaveRoom();
    }
}

TEST_F(RoomTrialTest, PayingEarlyEndsTheCountdownAndThePlayGoesOnWithNoDialog) {
    auto overlay = enterOnTrial();
    ASSERT_TRUE(overlay);
    const int playsBefore = plays();
    advance(3);
    // Two quick taps buy once: the answer is held until both are in.
    auto held = ok();
    held.delaySeconds = kWait;
    server.replyOnce(api("/confined/tryseeConfirm"), held);
    ASSERT_TRUE(TouchDriver::tap(payButton(*overlay)));
    ASSERT_TRUE(TouchDriver::tap(payButton(*overlay)));
    // The test waits until the request has arrived before releasing the held answer.
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(1));
    settle();
    const auto asked = requestsTo("/confined/tryseeConfirm");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(bodyField(asked[0], "roomId"), "30001");
    // The request carries no taskId field.
    EXPECT_FALSE(bodyField(asked[0], "taskId")) << "the room has no task";
    EXPECT_TRUE(widgets::RLKCountdownLabel::share()->isHidden()) << "the countdown went at once";
    EXPECT_TRUE(payButton(*overlay)->isHidden());
    EXPECT_EQ(plays(), playsBefore + 1) << "asked to play again";
    EXPECT_EQ(stops(), 0);

    // 21 more seconds pass with no settings request and no dialog.
    advance(2 * kTrialLength);
    EXPECT_TRUE(requestsTo("/confined/getRoomSet").empty());
    EXPECT_FALSE(roomHint());
    EXPECT_TRUE(viewer()) << "still in the room";
}

TEST_F(RoomTrialTest, PayingFromTheDialogClosesItAndPlaysAgain) {
    auto overlay = enterOnTrial();
    ASSERT_TRUE(overlay);
    const int playsBefore = plays();
    runOut();
    ASSERT_TRUE(roomHint());
    // Button 1 is "确定", which buys the ticket.
    ASSERT_TRUE(tapHintButton(1));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(requestsTo("/confined/tryseeConfirm").size(), 1u);
    EXPECT_FALSE(roomHint());
    EXPECT_EQ(plays(), playsBefore + 1);
    EXPECT_TRUE(player()->isPlaying()) << "the stream stopped at the end of the trial plays again";
    EXPECT_TRUE(viewer());
}

TEST_F(RoomTrialTest, EveryOtherRoadLeavesTheRoom) {
    struct Case {
        const char* road;
        // Scripted replies (path, reply) before the countdown ends.
        std::vector<std::pair<std::string, qvtest::FixtureServer::Reply>> replies;
        // The dialog button tapped, when a dialog shows.
        std::optional<std::size_t> button;
        const char* request;
        std::vector<std::string> toasts;
    };
    // Cancelling leaves the room whether its report succeeds or is refused, with no toast. A
    // refused or dropped purchase leaves with the purchase-failed toast. Refused settings, or an
    // ok reply with no body, leave the room with "获取失败" and no dialog to tap.
    const Case cases[] = {
        {"cancel", {}, 0, "/confined/tryseeCancel", {}},
        {"cancel, its report refused", {{"/confined/tryseeCancel", refused("取消失败")}}, 0, "/confined/tryseeCancel", {}},
        {"purchase refused", {{"/confined/tryseeConfirm", refused("余额不足")}}, 1, "/confined/tryseeConfirm",
         {RoomTrial::kPurchaseFailedText}},
        {"purchase lost", {{"/confined/tryseeConfirm", qvtest::FixtureServer::Reply{.dropConnection = true}}}, 1,
         "/confined/tryseeConfirm", {RoomTrial::kPurchaseFailedText}},
        {"settings refused", {{"/confined/getRoomSet", refused("房间不存在")}}, std::nullopt, "/confined/getRoomSet",
         {"获取失败"}},
        {"settings missing", {{"/confined/getRoomSet", ok()}}, std::nullopt, "/confined/getRoomSet", {"获取失败"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        auto overlay = enterOnTrial();
        ASSERT_TRUE(overlay);
        // Replies are queued before the countdown ends, so the end-of-trial requests get them.
        for (const auto& [path, reply] : c.replies) server.replyOnce(api(path), reply);
        runOut();
        if (c.button) {
            ASSERT_TRUE(tapHintButton(*c.button));
            ASSERT_TRUE(awaitReplies(server.requestCount()));
            settle();
        }
        EXPECT_EQ(requestsTo(c.request).size(), 1u);
        EXPECT_FALSE(viewer()) << "the viewer left the room";
        EXPECT_FALSE(roomHint());
        // The window's toast texts must match exactly, and none is expected for the cancel cases.
        EXPECT_EQ(windowToastTexts(), c.toasts);
        // The test drops its reference before leaving, so the overlay can be torn down.
        overlay.reset();
        leaveRoom();
    }
}

TEST_F(RoomTrialTest, TheRoomGoingDuringTheCountdownEndsItAndAsksNothingLater) {
    struct Case {
        const char* road;
        bool liveEnds;  // the host ends the live (the end card replaces the room), else the viewer leaves
    };
    // When the live ends the screen stays (the end card covers the countdown) and the overlay,
    // off screen, is only torn down with it.
    for (const auto& c : {Case{"the viewer leaves", false}, Case{"the live ends", true}}) {
        SCOPED_TRACE(c.road);
        auto overlay = enterOnTrial();
        ASSERT_TRUE(overlay);
        advance(4);
        // At 4 s the countdown is running.
        ASSERT_TRUE(widgets::RLKCountdownLabel::isRunning());
        overlay.reset();
        if (c.liveEnds) {
            // Notice "10" from the host for room 30001 ends the live, and the end card then shows
            // over the room.
            injectNotice("10", {{"roomId", "30001"}, {"userId", roomtest::kHostId}, {"roomPersonCnt", 12}});
            ASSERT_TRUE(viewer() && viewer()->overView()) << "the end card shows";
        } else {
            homeNavigation()->popToRootViewController(false);
        }
        settle();
        // The countdown is checked as stopped only when the viewer left, since on a live end the
        // screen stays.
        if (!c.liveEnds) {
            EXPECT_FALSE(widgets::RLKCountdownLabel::isRunning());
            EXPECT_TRUE(widgets::RLKCountdownLabel::share()->isHidden()) << "gone at once";
        }
        // The player may be gone after leaving, so stops are counted only while it exists.
        const int stopsBefore = player() ? stops() : 0;
        // After 21 more seconds no settings are asked, no dialog shows and no stop is added.
        advance(2 * kTrialLength);
        EXPECT_TRUE(requestsTo("/confined/getRoomSet").empty());
        EXPECT_FALSE(roomHint());
        if (player()) {
            EXPECT_EQ(stops(), stopsBefore) << "nothing paused the stream";
        }
        leaveRoom();
        // After leaving, the countdown label is hidden in both cases.
        EXPECT_TRUE(widgets::RLKCountdownLabel::share()->isHidden());
    }
}

TEST_F(RoomTrialTest, TheTrialEndsOnTimeThoughAScreenCoveredTheRoomMeanwhile) {
    struct Case {
        const char* road;
        double coveredAt;  // seconds into the trial when the charm rank is pushed over the room
        double backAt;     // and when it goes
    };
    // Covering the room takes the countdown's label out of the window.
    const Case cases[] = {
        {"back after the trial's end", 3, 15},
        {"back before it", 3, 6},
        {"covered as it ends (the push still moving)", 9.9, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        auto overlay = enterOnTrial();
        ASSERT_TRUE(overlay);
        advanceTo(c.coveredAt);
        coverTheRoom(overlay);
        // One second before coming back, nothing has been asked and nothing stopped while the room
        // is covered.
        advanceTo(c.backAt - 1);
        EXPECT_TRUE(requestsTo("/confined/getRoomSet").empty()) << "nothing asked while the room is covered";
        EXPECT_EQ(stops(), 0);
        uncoverTheRoom();
        // Only a return before 10.5 s resumes the countdown. It is still counting at 9.5 and ends
        // at 10.5. A later return ends the trial at once.
        if (c.backAt < kTrialLength) {
            EXPECT_TRUE(widgets::RLKCountdownLabel::isRunning()) << "the countdown shows the seconds left";
            EXPECT_FALSE(widgets::RLKCountdownLabel::share()->isHidden());
            advanceTo(9.5);
            EXPECT_TRUE(requestsTo("/confined/getRoomSet").empty()) << "still counting";
            advanceTo(kTrialLength);
        }
        // Ends at once on the way back, or on time.
        ASSERT_TRUE(awaitReplies(1)) << "the settings request";
        settle();
        EXPECT_EQ(requestsTo("/confined/getRoomSet").size(), 1u);
        EXPECT_EQ(stops(), 1) << "the stream stopped";
        EXPECT_TRUE(payButton(*overlay)->isHidden());
        auto hint = roomHint();
        ASSERT_TRUE(hint) << "the ticket is asked";
        EXPECT_EQ(hint->alertType(), live::HintAlertView::kTicket);
        overlay.reset();
        leaveRoom();
    }
}

TEST_F(RoomTrialTest, APurchaseStillOutAtTheTrialsEndEndsItWhenAnsweredAndNothingAsksAgain) {
    struct Case {
        const char* outcome;
        qvtest::FixtureServer::Reply reply;
        bool paid;
    };
    // The purchase is either accepted or refused.
    const Case cases[] = {{"accepted", ok(), true}, {"refused", refused("余额不足"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        auto overlay = enterOnTrial();
        ASSERT_TRUE(overlay);
        const int playsBefore = plays();
        // Bought in the trial's last moments; the answer comes after its end. Were the settings
        // asked at the end they would be answered too, in whichever order.
        advanceTo(9.5);
        server.replyOnce(api("/confined/tryseeConfirm"), heldReply(c.reply));
        // Settings are queued and held too, so a settings request, if one were made, would be
        // answered as well.
        server.replyOnce(api("/confined/getRoomSet"), heldReply(settingsWithPrice(5)));
        ASSERT_TRUE(TouchDriver::tap(payButton(*overlay)));
        // The test waits until the purchase request has arrived before moving the clock past the
        // trial's end.
        ASSERT_TRUE(server.waitForRequestsFor(api("/confined/tryseeConfirm"), 1, kWait));
        // At 11.5 s the trial is over while the purchase is still unanswered.
        advanceTo(kTrialLength + 1);
        server.releaseHeldReplies();
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        // Toasts are read before the 21-second advance below.
        const auto toasts = windowToastTexts();
        advance(2 * kTrialLength);

        EXPECT_EQ(requestsTo("/confined/tryseeConfirm").size(), 1u);
        // In neither case are settings asked, since the purchase decides the trial.
        EXPECT_TRUE(requestsTo("/confined/getRoomSet").empty()) << "the purchase decides, no ticket is asked";
        EXPECT_FALSE(roomHint());
        if (c.paid) {
            EXPECT_EQ(stops(), 0) << "the stream never stopped";
            EXPECT_EQ(plays(), playsBefore + 1);
            EXPECT_TRUE(player()->isPlaying());
            EXPECT_TRUE(viewer()) << "the paid viewer stays";
            EXPECT_TRUE(payButton(*overlay)->isHidden());
            // A tap on the hidden button fails and sends no second purchase.
            EXPECT_FALSE(TouchDriver::tap(payButton(*overlay)));
            EXPECT_EQ(requestsTo("/confined/tryseeConfirm").size(), 1u) << "paid once";
        } else {
            EXPECT_FALSE(viewer()) << "a refused purchase leaves the room";
            EXPECT_EQ(toasts, std::vector<std::string>{RoomTrial::kPurchaseFailedText});
        }
        overlay.reset();
        leaveRoom();
    }
}

TEST_F(RoomTrialTest, TheTicketAskedWhileTheSharePanelIsUpShowsWhenThePanelGoes) {
    auto overlay = enterOnTrial();
    ASSERT_TRUE(overlay);
    // The share panel is opened through the overlay's toolbar handler.
    overlay->toolBarClick(live::TovuLiveAnchorView::kShareButton);
    settle();
    auto sheet = WidgetFinder::presentedSheet(*appWindow());
    ASSERT_TRUE(sheet) << "the share panel";
    // The trial runs out while the panel is up. The stream stops but no dialog shows yet.
    runOut();
    EXPECT_EQ(stops(), 1) << "the trial ended";
    EXPECT_EQ(WidgetFinder::presentedSheet(*appWindow()), sheet) << "the panel stays until the viewer closes it";
    EXPECT_FALSE(roomHint());

    // A background tap closes the panel. Resetting the handle drops the test's reference to it.
    ASSERT_TRUE(sheet->tapBackground());
    sheet.reset();
    settle();
    auto hint = roomHint();
    ASSERT_TRUE(hint) << "the ticket is asked once the panel has gone";
    EXPECT_EQ(hint->alertType(), live::HintAlertView::kTicket);
    // Paying from the dialog plays the stream again and closes the dialog.
    ASSERT_TRUE(tapHintButton(1));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(requestsTo("/confined/tryseeConfirm").size(), 1u);
    EXPECT_TRUE(player()->isPlaying());
    EXPECT_FALSE(roomHint());
}

TEST_F(RoomTrialTest, ARoomWithoutTrialNeverCounts) {
    // The room without a trial never counts down: no trial exists and no settings are asked, even
    // after 21 s.
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    advance(2 * kTrialLength);
    EXPECT_FALSE(RoomTrial::existing(*overlay));
    EXPECT_TRUE(requestsTo("/confined/getRoomSet").empty());
}

}  // namespace

namespace {

// The tools fixture with nothing added, used for the repeated-visit check.
class RoomToolsLeakTest : public roomtest::RoomToolsTest {};

TEST_F(RoomToolsLeakTest, RepeatedVisitsWithTheToolsLeaveNothingBehind) {
    // One visit: on trial, the share panel opened and a post made, the strip's footer used, the
    // trial run out and the ticket declined (which leaves); then the host's friends pop-up.
    auto visit = [this] {
        auto screen = enterRoom(roomtest::room1(), true);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        auto overlay = screen->scrollView()->anchorView();
        // The visit opens the share panel, posts to "qq", waits for the kit to record the post,
        // then closes the panel.
        overlay->toolBarClick(live::TovuLiveAnchorView::kShareButton);
        settle();
        auto sheet = WidgetFinder::presentedSheet(*appWindow());
        ASSERT_TRUE(sheet);
        auto entry = qvtest::ViewFinder::byAccessibilityId(sheet->contentView(), "qq");
        ASSERT_TRUE(TouchDriver::tap(entry));
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        ASSERT_TRUE(loop().runUntil([] { return !kit().posts().empty(); }, kWait));
        // Cleared so the next visit starts with no recorded posts.
        kit().clearPosts();
        ASSERT_TRUE(sheet->tapBackground());
        // References are dropped before settling, so the closed panel can be freed.
        sheet.reset();
        entry.reset();
        settle();
        advance(kTrialLength);
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        // The test drops its hold on the room before declining, because declining leaves the room.
        overlay.reset();
        screen.reset();
        // Button 0 declines the ticket, which leaves the room.
        ASSERT_TRUE(tapHintButton(0));
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        ASSERT_FALSE(viewer());

        auto host = hostRoom();
        ASSERT_TRUE(host);
        // The host's friends pop-up is opened, and its follow-list request awaited, before going
        // home.
        host->toolBarClick(live::TovuLiveAnchorView::kFriendButton);
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        host.reset();
        backHome();
        // The navigation bar is shown again, since hostRoom hid it, so each visit starts from the
        // same state.
        homeNavigation()->setNavigationBarHidden(false);
        settle();
        runUntilIdle();
    };
    // The visit releases every reference it took before ending, so the check sees only what the
    // app itself keeps.
    expectVisitsLeaveNothingBehind(visit);
}

}  // namespace
