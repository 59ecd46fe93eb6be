// The viewer screen as it is seen: rendered pictures and view-tree goldens of the room playing,
// its clean page, its chat with hearts and an enter banner, and the end card.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "RoomFixture.h"
#include "live/BarrageNameLabel.h"
#include "live/BarrageView.h"
#include "live/LiveOverAlertView.h"
#include "live/LiveScrollView.h"
#include "live/LiveVideoView.h"
#include "live/TovuLiveAnchorView.h"
#include "support/Golden.h"
#include "support/ListDriver.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/TextInputDriver.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "widgets/HintAlertView.h"

namespace {

using live::LivePlayerViewController;
using qvtest::Golden;
using qvtest::RenderedPng;

class LiveRoomScreensTest : public roomtest::RoomTest {
protected:
    // A picture in the video view, as the stream's first frame: the fixture cover of room 1.
    void showAFrame() {
        auto frame = roomtest::fixturePicture("cover-room1");
        // ASSERT_TRUE in this void helper returns only from the helper. The calling test goes on
        // after recording the failure, with no frame shown.
        ASSERT_TRUE(frame);
        player()->videoView()->showFrame(frame);
    }

    // Checks one settled view of the room in two ways: the window is rendered to a PNG that must
    // be screen-sized and not blank, and a dump of the room must match the golden file
    // "live/<name>". Both checks are EXPECTs, so a mismatch still lets the caller probe regions of
    // the returned PNG.
    std::vector<std::uint8_t> expectSeen(const std::string& name) {
        // Settles first, so the picture, the saved screenshot and the dump all come from the same
        // state.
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
    // The probed rect is in window points: the top 300 points of a 375-point-wide strip, where the
    // video frame from showAFrame is drawn.
    EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), {0, 0, 375, 300}))
        << "the video shows";
}

TEST_F(LiveRoomScreensTest, TheCleanPage) {
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    showAFrame();
    // Pages the scroll view by -1, onto the clean page named by the golden. The close button is
    // then expected to be drawn on that page.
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
    // Waits until every request sent so far has its reply. Late replies from entering the room
    // then cannot reshape the overlay after the lines below are injected.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    showAFrame();
    // One chat line, one like line and one notice are injected; after the one-unit advance, these
    // three make up the overlay's messages.
    injectLine(roomtest::chatLine(roomtest::kHostId, "欢迎大家来到直播间"));
    injectLine(roomtest::roomLine(roomtest::kHostId, "", shell::UserBaseInfo::kRoomLineLike, "晚风小夜曲", 12));
    injectNotice("6", {{"roomId", "30001"}, {"userId", "20009"}, {"name", "土豪"}, {"level", 9}});
    advance(1);
    auto overlay = screen->scrollView()->anchorView();
    ASSERT_EQ(overlay->messages().size(), 3u);
    auto png = expectSeen("viewer_screen_chat");
    const auto& list = overlay->tableView();
    EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), list->convertRect(list->bounds(), nullptr)));
    // This header is the overlay's own anchorView, not the scroll view's anchorView that gave
    // `overlay`.
    const auto header = overlay->anchorView();
    EXPECT_TRUE(
        RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), header->convertRect(header->bounds(), nullptr)));

    // The close action runs directly with no sender, as if the close button were tapped.
    overlay->closeButtonAction(nullptr);
    auto hint = awaitLeaveQuestion();
    ASSERT_TRUE(hint);
    // Unlike expectSeen, no room golden is checked here. Only the question's own view tree is
    // compared below.
    settle();
    png = RenderedPng::of(*appWindow());
    EXPECT_TRUE(RenderedPng::sizedAndNotBlank(png, ui::Screen::main().size()));
    EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), hint->convertRect(hint->bounds(), nullptr)));
    qvtest::saveScreenshot(*appWindow(), "viewer_screen_leave_question");
    qvtest::ViewDump::Options options;
    // Leaves empty labels out of the dump, so only labels with text decide the golden match.
    options.skipEmptyLabels = true;
    EXPECT_TRUE(Golden::matches("live/viewer_screen_leave_question", qvtest::ViewDump::dump(hint, options)));
}

TEST_F(LiveRoomScreensTest, TheEndCard) {
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    showAFrame();
    injectNotice("10", {{"roomId", "30001"}, {"userId", roomtest::kHostId}, {"roomPersonCnt", 1532}});
    // Advances by the card's slide time, so the end card has finished sliding in before the
    // picture is taken.
    advance(LivePlayerViewController::kCardSlideDuration);
    const auto png = expectSeen("viewer_screen_end_card");
    const auto& card = screen->overView();
    ASSERT_TRUE(card);
    // Each getter is cast to the common ui::View pointer, so the braced list deduces a single
    // element type for the range loop.
    for (const auto& view : {std::static_pointer_cast<ui::View>(card->seeCountLabel()),
                             std::static_pointer_cast<ui::View>(card->attentHostButton()),
                             std::static_pointer_cast<ui::View>(card->backButton())}) {
        EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(),
                                                  view->convertRect(view->bounds(), nullptr)));
    }
}

}  // namespace

// The room with the viewer's own chat line and like and another viewer's enter banner showing
// above the chat (during its fade-in; the picture draws what the views hold, so the hearts,
// fading from their start, do not show).
TEST_F(LiveRoomScreensTest, TheRoomWithLinesAndAnEnterBanner) {
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    showAFrame();
    auto overlay = screen->scrollView()->anchorView();
    // The own enter banner has run out.
    advance(live::BarrageView::kFadeInDuration + live::BarrageView::kFadeOutDuration + 0.1);
    overlay->toolBarClick(live::TovuLiveAnchorView::kMessageButton);
    // The message button opens the text field; typing and then pressing return sends the viewer's
    // own chat line.
    ASSERT_TRUE(qvtest::TextInputDriver::type(overlay->textField(), "今晚的歌太好听了，再来一首吧！"));
    ASSERT_TRUE(qvtest::TextInputDriver::pressReturn(overlay->textField()));
    // Ends editing, so the keyboard is gone before the picture is taken.
    overlay->textField()->endEditing(true);
    for (int i = 0; i < 3; ++i) overlay->toolBarClick(live::TovuLiveAnchorView::kLikeOrCameraButton);
    injectLine(roomtest::roomLine("40001", live::TovuLiveAnchorView::kEnterText, shell::UserBaseInfo::kRoomLineEnter,
                                  "小雨", 8),
               "quenvox_40001");
    // Stops halfway through the new banner's fade-in, as the comment above the test describes.
    advance(live::BarrageView::kFadeInDuration / 2);
    ASSERT_EQ(overlay->messages().size(), 2u);

    const auto png = expectSeen("viewer_screen_lines");
    const auto& list = overlay->tableView();
    EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), list->convertRect(list->bounds(), nullptr)));
    std::shared_ptr<live::BarrageView> banner;
    for (const auto& view : overlay->subviews()) {
        // Keeps the last BarrageView in subview order, if more than one is present.
        if (auto b = std::dynamic_pointer_cast<live::BarrageView>(view)) banner = b;
    }
    ASSERT_TRUE(banner);
    const auto label = banner->contentLabel();
    EXPECT_TRUE(
        RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), label->convertRect(label->bounds(), nullptr)));
}
