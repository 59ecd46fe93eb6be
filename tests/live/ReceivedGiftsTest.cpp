// The host's sheet of the gifts received in the room, opened from the host's gift button.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GiftsFixture.h"
#include "live/ReceivedGiftsCell.h"
#include "support/ListDriver.h"
#include "support/ViewFinder.h"
#include "ui/TableView.h"

namespace {

using giftstest::GiftsTest;
using live::ReceivedGiftsAlert;
using live::ReceivedGiftsCell;
using live::RoomGifts;
using live::TovuLiveAnchorView;

class ReceivedGiftsTest : public GiftsTest {
protected:
    // Taps the host's gift button, then reads the overlay's alert slot; returns the slot's content
    // as a ReceivedGiftsAlert, or null when the slot is empty or holds some other view.
    std::shared_ptr<ReceivedGiftsAlert> openSheet(const std::shared_ptr<TovuLiveAnchorView>& overlay) {
        overlay->toolBarClick(TovuLiveAnchorView::kGiftButton);
        const auto& slot = overlay->notiAlertController();
        return slot ? std::dynamic_pointer_cast<ReceivedGiftsAlert>(slot->contentView()) : nullptr;
    }
};

// Each row scripts the received-gifts reply, opens the sheet and checks that one request was made,
// carrying roomId 30001. It then checks that the sheet is pinned to the bottom of the screen,
// whether a table exists, which count labels are visible and which toasts show.
TEST_F(ReceivedGiftsTest, TheSheetListsTheRoomsGiftsAsTheServerAnswers) {
    struct Row {
        const char* name;
        std::optional<qvtest::FixtureServer::Reply> reply;  // none: the shipped three gifts
        // closeFirst closes the sheet while the request is still in flight; table, counts and
        // toasts are what the sheet must show afterwards (counts are the visible cells' count
        // labels, in order).
        bool closeFirst;
        bool table;
        std::vector<std::string> counts;
        std::vector<std::string> toasts;
    };
    const std::vector<Row> rows = {
        // The sheet shows two rows under its header; the third is below the fold.
        {.name = "the shipped gifts", .reply = std::nullopt, .closeFirst = false, .table = true, .counts = {"X3", "X1"},
         .toasts = {}},
        {.name = "no gifts", .reply = ok(R"({"dataList": []})"), .closeFirst = false, .table = true, .counts = {},
         .toasts = {}},
        {.name = "refused", .reply = refused("服务器忙"), .closeFirst = false, .table = false, .counts = {},
         .toasts = {"获取失败"}},
        {.name = "closed before the reply", .reply = std::nullopt, .closeFirst = true, .table = false, .counts = {},
         .toasts = {}},
    };
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Empties the request record so that each row's single-request check counts only its own
        // opening; a reply set with replyOnce is served before the shipped fixture.
        server.clearRequests();
        if (row.reply) server.replyOnce(api("/confined/getRevGiftListInroom"), *row.reply);
        if (row.closeFirst) {
            // Held until the sheet has closed.
            auto held = fixtureReply("/confined/getRevGiftListInroom", "gifts");
            // Holding the reply for kWait keeps the request pending while the sheet is closed;
            // releaseHeldReplies below lets it through.
            held.delaySeconds = kWait;
            server.replyOnce(api("/confined/getRevGiftListInroom"), held);
        }
        auto sheet = openSheet(overlay);
        ASSERT_TRUE(sheet);
        // The table is only built once a reply arrives, so every row starts without one.
        EXPECT_FALSE(sheet->tableView()) << "nothing until the reply";
        if (row.closeFirst) {
            // The alert closes on a background tap; advance(1) lets the close run. Waiting for the
            // request before releasing it ensures the reply really lands after the sheet is gone.
            ASSERT_TRUE(overlay->notiAlertController()->tapBackground());
            advance(1);
            ASSERT_TRUE(server.waitForRequestsFor(api("/confined/getRevGiftListInroom"), 1, kWait));
            server.releaseHeldReplies();
        }
        ASSERT_TRUE(awaitReplies(1));
        settle();
        const auto asked = requestsTo("/confined/getRevGiftListInroom");
        ASSERT_EQ(asked.size(), 1u) << "one request per opening";
        EXPECT_EQ(bodyField(asked[0], "roomId"), "30001");
        // Worked example: on a screen H points tall, the sheet's top is at H minus kReceivedHeight
        // and it spans the full width.
        EXPECT_EQ(sheet->frame(), (ui::Rect{0, ui::Screen::main().size().height - RoomGifts::kReceivedHeight,
                                            ui::Screen::main().size().width, RoomGifts::kReceivedHeight}));

        // An empty list still gets a table carrying the header; a refused reply or an early close
        // leaves none.
        EXPECT_EQ(static_cast<bool>(sheet->tableView()), row.table);
        std::vector<std::string> counts;
        if (const auto& table = sheet->tableView()) {
            EXPECT_FALSE(qvtest::ViewFinder::byText(table, ReceivedGiftsAlert::kHeaderTitle).empty())
                << "the header shows with or without rows";
            // Only visible cells are read, so the three shipped gifts yield just two counts.
            for (const auto& cell : qvtest::ListDriver::visibleCellsAs<ReceivedGiftsCell>(table)) {
                counts.push_back(cell->giftCountLabel()->text());
            }
        }
        EXPECT_EQ(counts, row.counts);
        EXPECT_EQ(qvtest::WidgetFinder::toastTexts(sheet), row.toasts);
        // Hiding every alert and advancing three seconds lets the toasts run out and empties the
        // slot before the next row opens the sheet.
        overlay->hiddenAllAlert();
        advance(3);
        settle();
    }
}

TEST_F(ReceivedGiftsTest, ARowShowsTheGiftsPictureAsItComesAndTheSendersAvatarAndName) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    auto sheet = openSheet(overlay);
    ASSERT_TRUE(sheet);
    // Waits until every request sent so far has been answered.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // Three gifts are loaded even though fewer rows fit on screen.
    ASSERT_EQ(sheet->datas().size(), 3u);
    const auto cells = qvtest::ListDriver::visibleCellsAs<ReceivedGiftsCell>(sheet->tableView());
    ASSERT_FALSE(cells.empty());
    const auto& first = cells.front();
    EXPECT_EQ(first->nameLabel()->text(), "体验用户");
    EXPECT_EQ(first->reuseIdentifier(), "ReceivedGiftsCellId");
    EXPECT_EQ(first->frame().height(), ReceivedGiftsAlert::kRowHeight);
    EXPECT_FALSE(sheet->tableView()->allowsSelection());
    // Gift pictures of this list are full addresses, asked for unchanged (the loader looks in its
    // cache off the main loop first, so the fetch comes a little later in real time).
    const std::string rose = server.baseUrl() + "/images/gift-rose.png";
    // Polls the loop until the image fetcher has been asked for the rose's address, or until kWait
    // passes.
    EXPECT_TRUE(loop().runUntil(
        [&] {
            const auto& asked = images().requests();
            return std::find(asked.begin(), asked.end(), rose) != asked.end();
        },
        kWait));
}

TEST_F(ReceivedGiftsTest, OpeningTheSheetClosesTheDialogShownAndAViewersButtonNeverOpensIt) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    // A hint dialog fills the slot first; opening the sheet must take its place, which leaves the
    // hint without a window.
    auto hint = overlay->showNotiAlertType(live::HintAlertInfo{}, 0);
    settle();
    auto sheet = openSheet(overlay);
    ASSERT_TRUE(sheet) << "the hint dialog made way";
    settle();
    EXPECT_FALSE(hint->window());
    EXPECT_EQ(overlay->notiAlertController()->backdrop(), ui::AlertPresenter::Backdrop::Clear);
    EXPECT_TRUE(overlay->notiAlertController()->closesOnBackgroundTap());
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    leaveRoom();

    auto viewer = viewerOverlay();
    ASSERT_TRUE(viewer);
    server.clearRequests();
    // The same button on a viewer's overlay asks proGifts once and never the received-gifts list.
    viewer->toolBarClick(TovuLiveAnchorView::kGiftButton);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_TRUE(requestsTo("/confined/getRevGiftListInroom").empty());
    EXPECT_EQ(requestsTo("/confined/proGifts").size(), 1u);
}

}  // namespace
