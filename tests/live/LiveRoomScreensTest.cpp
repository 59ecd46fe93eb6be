// The viewer screen as it is seen: rendered pictures and view-tree goldens of the room playing,
// its clean page and the end card.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "RoomFixture.h"
#include "live/HintAlertView.h"
#include "live/LiveOverAlertView.h"
#include "live/LiveScrollView.h"
#include "live/LiveVideoView.h"
#include "live/TovuLiveAnchorView.h"
#include "ui/TableView.h"
#include "support/Golden.h"
#include "support/ListDriver.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "ui/Image.h"
#include "ui/Screen.h"

namespace {

using live::LivePlayerViewController;
using qvtest::Golden;
using qvtest::RenderedPng;

class LiveRoomScreensTest : public roomtest::RoomTest {
protected:
    // A picture in the video view, as the stream's first frame: the fixture cover of room 1.
    void showAFrame() {
        auto frame = roomtest::fixturePicture("cover-room1");
        ASSERT_TRUE(frame);
        player()->videoView()->showFrame(frame);
    }

    std::vector<std::uint8_t> expectSeen(const std::string& name) {
        settle();
        const auto png = RenderedPng::of(*appWindow());
        EXPECT_TRUE(RenderedPng::sizedAndNotBlank(png, ui::Screen::main().size()));
        qvtest::saveScreenshot(*appWindow(), name);
        EXPECT_TRUE(Golden::matches("live/" + name, dumpRoom()));
        return png;
    }
};

TEST_F(LiveRoomScreensTest, TheRoomPlaying) {
    ASSERT_TRUE(enterRoom());
    showAFrame();
    const auto png = expectSeen("viewer_screen_playing");
    EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), {0, 0, 375, 300}))
        << "the video shows";
}

TEST_F(LiveRoomScreensTest, TheCleanPage) {
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    showAFrame();
    ASSERT_TRUE(qvtest::ListDriver::page(screen->scrollView(), -1));
    const auto png = expectSeen("viewer_screen_clean_page");
    const auto& button = screen->closeButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(),
                                              button->convertRect(button->bounds(), nullptr)));
}

TEST_F(LiveRoomScreensTest, TheRoomWithItsChatAndTheLeaveQuestion) {
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    showAFrame();
    injectLine(roomtest::chatLine(roomtest::kHostId, "欢迎大家来到直播间"));
    injectLine(roomtest::roomLine(roomtest::kHostId, "", shell::UserBaseInfo::kRoomLineLike, "晚风小夜曲", 12));
    injectNotice("6", {{"roomId", "30001"}, {"userId", "20009"}, {"name", "土豪"}, {"level", 9}});
    advance(1);
    auto overlay = screen->scrollView()->anchorView();
    ASSERT_EQ(overlay->messages().size(), 3u);
    auto png = expectSeen("viewer_screen_chat");
    const auto& list = overlay->tableView();
    EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), list->convertRect(list->bounds(), nullptr)));
    const auto header = overlay->anchorView();
    EXPECT_TRUE(
        RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), header->convertRect(header->bounds(), nullptr)));

    overlay->closeButtonAction(nullptr);
    auto hint = awaitLeaveQuestion();
    ASSERT_TRUE(hint);
    settle();
    png = RenderedPng::of(*appWindow());
    EXPECT_TRUE(RenderedPng::sizedAndNotBlank(png, ui::Screen::main().size()));
    EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), hint->convertRect(hint->bounds(), nullptr)));
    qvtest::saveScreenshot(*appWindow(), "viewer_screen_leave_question");
    qvtest::ViewDump::Options options;
    options.skipEmptyLabels = true;
    EXPECT_TRUE(Golden::matches("live/viewer_screen_leave_question", qvtest::ViewDump::dump(hint, options)));
}

TEST_F(LiveRoomScreensTest, TheEndCard) {
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    showAFrame();
    injectNotice("10", {{"roomId", "30001"}, {"userId", roomtest::kHostId}, {"roomPersonCnt", 1532}});
    advance(LivePlayerViewController::kCardSlideDuration);
    const auto png = expectSeen("viewer_screen_end_card");
    const auto& card = screen->overView();
    ASSERT_TRUE(card);
    for (const auto& view : {std::static_pointer_cast<ui::View>(card->seeCountLabel()),
                             std::static_pointer_cast<ui::View>(card->attentHostButton()),
                             std::static_pointer_cast<ui::View>(card->backButton())}) {
        EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(),
                                                  view->convertRect(view->bounds(), nullptr)));
    }
}

}  // namespace
