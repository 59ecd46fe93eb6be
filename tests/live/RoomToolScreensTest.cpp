// The room's toolbar features as they are seen: rendered pictures and view-tree goldens of the
// toolbar with the viewer strip, the host's friends pop-up and the trial's ticket dialog.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RoomToolsFixture.h"
#include "live/FriendsAlertView.h"
#include "live/FriendsView.h"
#include "live/LiveRightIconView.h"
#include "live/LiveScrollView.h"
#include "live/LiveToolBar.h"
#include "live/LiveVideoView.h"
#include "live/RoomTrial.h"
#include "live/TovuLiveAnchorView.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/ViewDump.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

using qvtest::Golden;
using qvtest::RenderedPng;

// Fixture for picture tests of the room's tools. Each test renders the window, checks that chosen
// views draw something, saves a screenshot and compares a dump of the view tree with a stored
// golden.
class RoomToolScreensTest : public roomtest::RoomToolsTest {
protected:
    void showAFrame() {
        // The fixture picture gives the video view a frame, so the room behind the overlay is not
        // blank when it is rendered. ASSERT_TRUE in a void helper returns only from the helper, so
        // the caller goes on after a failure.
        auto frame = roomtest::fixturePicture("cover-room1");
        ASSERT_TRUE(frame);
        player()->videoView()->showFrame(frame);
    }
    // The window rendered: its size, something drawn in each of `parts`, saved as `name`.
    void expectSeen(const std::string& name, const std::vector<std::shared_ptr<ui::View>>& parts) {
        // Settling first lets pending layout and animations finish, so the picture shows the final
        // state.
        settle();
        const auto png = RenderedPng::of(*appWindow());
        const auto size = ui::Screen::main().size();
        // The picture must be the main screen's size and must not be blank.
        EXPECT_TRUE(RenderedPng::sizedAndNotBlank(png, size));
        for (const auto& part : parts) {
            ASSERT_TRUE(part);
            // Each part's bounds are converted to window coordinates (nullptr as the target) so
            // they can be found in the rendered picture. The part's accessibility identifier is
            // printed on failure.
            EXPECT_TRUE(RenderedPng::showsSomethingIn(png, size, part->convertRect(part->bounds(), nullptr)))
                << part->accessibilityIdentifier();
        }
        // These checks use EXPECT, so the screenshot is saved even when some of them failed.
        qvtest::saveScreenshot(*appWindow(), name);
    }
    static std::string dumpOf(const std::shared_ptr<ui::View>& view) {
        qvtest::ViewDump::Options options;
        // Empty labels are left out of the dump, so the golden does not change with them.
        options.skipEmptyLabels = true;
        return qvtest::ViewDump::dump(view, options);
    }
};

TEST_F(RoomToolScreensTest, TheToolbarAndTheViewerStrip) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    showAFrame();
    auto strip = qvtest::ViewFinder::byAccessibilityId(overlay, "collectionView");
    // The toolbar is cast to ui::View so that it fits in the parts list next to the strip.
    expectSeen("room_toolbar_and_strip", {std::static_pointer_cast<ui::View>(overlay->toolbar()), strip});
    EXPECT_TRUE(Golden::matches("live/room_toolbar_viewer", dumpOf(overlay->toolbar())));
    EXPECT_TRUE(Golden::matches("live/room_viewer_strip", dumpOf(strip)));
    // The viewer's room is left first, so the host overlay below is built on its own.
    leaveRoom();

    auto host = hostRoom();
    ASSERT_TRUE(host);
    EXPECT_TRUE(Golden::matches("live/room_toolbar_host", dumpOf(host->toolbar())));
}

TEST_F(RoomToolScreensTest, TheFriendsPopUp) {
    auto host = hostRoom();
    ASSERT_TRUE(host);
    host->toolBarClick(live::TovuLiveAnchorView::kFriendButton);
    // Waits for replies to every request sent so far. The message names the fixture's follow list,
    // which has nine users.
    ASSERT_TRUE(awaitReplies(server.requestCount())) << "the shipped nine followed users";
    settle();
    auto sheet = qvtest::WidgetFinder::presentedSheet(*appWindow());
    ASSERT_TRUE(sheet);
    // The dynamic cast gives null if the sheet holds some other view, and the ASSERT below then
    // fails.
    auto alert = std::dynamic_pointer_cast<live::FriendsAlertView>(sheet->contentView());
    ASSERT_TRUE(alert);
    // The count is checked before tiles()[0] is used below.
    ASSERT_EQ(alert->tiles().size(), 9u);
    expectSeen("room_friends_popup", {std::static_pointer_cast<ui::View>(alert), std::static_pointer_cast<ui::View>(alert->tiles()[0])});
    EXPECT_TRUE(Golden::matches("live/room_friends_popup", dumpOf(alert)));
}

TEST_F(RoomToolScreensTest, TheCountdownAndTheTicketDialog) {
    // Entered with the second argument true, as the trial tests enter a room on trial.
    auto screen = enterRoom(roomtest::room1(), true);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    showAFrame();
    auto overlay = screen->scrollView()->anchorView();
    // After 1.5 s of the ten-second countdown, the take-ticket button is on screen to be checked.
    advance(1.5);
    auto trial = live::RoomTrial::existing(*overlay);
    ASSERT_TRUE(trial);
    expectSeen("room_trial_countdown", {std::static_pointer_cast<ui::View>(trial->takeTicketButton())});

    // The clock is now at 11.5 s, past the 10.5 s that the trial tests allow for the countdown, so
    // the trial has run out and the room settings have been asked for.
    advance(10);
    ASSERT_TRUE(awaitReplies(server.requestCount())) << "the shipped settings: 15";
    settle();
    auto hint = roomHint();
    ASSERT_TRUE(hint);
    expectSeen("room_ticket_dialog", {std::static_pointer_cast<ui::View>(hint)});
    EXPECT_TRUE(Golden::matches("live/room_ticket_dialog", dumpOf(hint)));
}

}  // namespace
