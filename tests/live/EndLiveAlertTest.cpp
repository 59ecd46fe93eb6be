// The end-of-live summary: where its parts stand for lists of 0 to 13 gifts, the gift box's
// grid, the incomes with their colours and units, the gift cells and the confirm button.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ServerAddress.h"
#include "live/EndLiveAlert.h"
#include "live/EndLiveGiftView.h"
#include "live/EndLiveTitleView.h"
#include "live/EngGiftSubView.h"
#include "models/live/CloseLive.h"
#include "shell/AppImageLoader.h"
#include "shell/ColorHex.h"
#include "support/ScreenTest.h"
#include "support/TouchDriver.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/RecordingContext.h"
#include "ui/Screen.h"
#include "webimage/WebImageLoader.h"

namespace {

using live::CloseLive;
using live::EndLiveAlert;
using live::EndLiveGiftView;
using live::GiftRecord;

// Ticket and cash incomes are fixed; gift i is numbered i + 1 in its id, name and url, and its
// count is i + 2, so the first gift shows "x2".
CloseLive withGifts(std::size_t count) {
    CloseLive reply;
    reply.ticketIncome = "12.5";
    reply.cashIncome = "3";
    for (std::size_t i = 0; i < count; ++i) {
        GiftRecord gift;
        gift.giftId = std::to_string(i + 1);
        gift.giftName = "礼物" + std::to_string(i + 1);
        gift.giftUrl = "/images/gift-" + std::to_string(i + 1) + ".png";
        gift.giftCount = static_cast<std::int64_t>(i + 2);
        reply.giftList.push_back(gift);
    }
    return reply;
}

// summary builds the alert at the main screen's bounds and hands it the reply, so every frame
// checked follows from setCloseLive.
class EndLiveAlertTest : public qvtest::ScreenTest {
protected:
    std::shared_ptr<EndLiveAlert> summary(const CloseLive& reply) {
        auto alert = EndLiveAlert::make(ui::Screen::main().bounds());
        alert->setCloseLive(reply);
        return alert;
    }
};

// Worked numbers: the box starts at y 170 with a 25 header and 57 per row of two cells, and holds
// at least five rows, so 1 to 10 gifts give 25 + 5 × 57 = 310 and 11 gifts give six rows and 367;
// the note sits 20 below the box (170 + 310 + 20 = 500), the button 65 below the note and the
// content ends 60 below the button.
TEST_F(EndLiveAlertTest, TheBoxTheNoteAndTheButtonStandWhereTheGiftCountPutsThem) {
    const struct {
        std::size_t gifts;
        double boxHeight;  // 0: box and note hidden
        double noteY;
        double buttonY;
        double contentEnd;
    } cases[] = {
        {0, 0, 0, 500, 560},       {1, 310, 500, 565, 625},   {10, 310, 500, 565, 625},
        {11, 367, 557, 622, 682}, {13, 424, 614, 679, 739},
    };
    // The expected frames are derived from the screen's own width, so they hold on any test screen
    // size.
    const double width = ui::Screen::main().size().width;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gifts);
        auto alert = summary(withGifts(c.gifts));
        EXPECT_EQ(alert->titleLabel()->frame(), (ui::Rect{0, 40, width, 15}));
        EXPECT_EQ(alert->titleLabel()->text(), "本次直播结束");
        EXPECT_EQ(alert->titleView()->frame(), (ui::Rect{(width - 260) / 2, 80, 260, 95}));
        const auto& box = alert->giftView();
        const auto& button = alert->enterButton();
        EXPECT_EQ(button->frame(), (ui::Rect{width / 2 - 130, c.buttonY, 260, 40}));
        EXPECT_EQ(alert->contentSize(), (ui::Size{width, c.contentEnd}));
        // With no gifts the button moves up to 500, and the title, button and content size have
        // already been checked before the loop continues.
        if (c.boxHeight == 0) {
            EXPECT_TRUE(box->isHidden());
            EXPECT_TRUE(alert->noteLabel()->isHidden());
            continue;
        }
        EXPECT_FALSE(box->isHidden());
        EXPECT_EQ(box->frame(), (ui::Rect{(width - 260) / 2, 170, 260, c.boxHeight}));
        EXPECT_EQ(alert->noteLabel()->frame(), (ui::Rect{(width - 260) / 2, c.noteY, 260, 40}));
        EXPECT_FALSE(alert->noteLabel()->isHidden());
        // Every cell keeps its place in the two columns; none leaves the box.
        const auto& cells = box->cells();
        ASSERT_EQ(cells.size(), c.gifts);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Cell i sits in column i % 2 and row i / 2; for example cell 10 lies at x 0, y 25 + 5
            // × 57 = 310 and ends at 367, the bottom of an 11-gift box.
            EXPECT_EQ(cells[i]->frame(), (ui::Rect{130.0 * static_cast<double>(i % 2),
                                                   25 + 57.0 * static_cast<double>(i / 2), 130, 57}));
            EXPECT_LE(cells[i]->frame().maxY(), c.boxHeight);
        }
    }
}

// The box's drawing is recorded rather than rendered: one vertical divider at x 130 from y 25 to
// the bottom, then one horizontal line at the top of each row (25 + 57k), so a single gift still
// draws five rows.
TEST_F(EndLiveAlertTest, TheGridFramesEveryRowOfTheBox) {
    const struct {
        std::size_t gifts;
        std::vector<double> rows;
        double bottom;
    } cases[] = {
        {1, {25, 82, 139, 196, 253}, 310},
        {11, {25, 82, 139, 196, 253, 310}, 367},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gifts);
        auto box = summary(withGifts(c.gifts))->giftView();
        ui::RecordingContext context;
        // The recording context is pushed around drawRect so the drawing goes into it, and it is
        // popped afterwards so later tests do not draw into it.
        ui::GraphicsContext::push(&context);
        box->drawRect(box->bounds());
        ui::GraphicsContext::pop();
        const auto& ops = context.operations();
        ASSERT_EQ(ops.size(), c.rows.size() + 1);
        // Only the first operation's stroke colour is checked.
        EXPECT_EQ(ops[0].state.strokeColor, shell::ColorHex::hexStringToColor("9c9c9c"));
        // Coordinates are cast to int before formatting, and each expected path is searched for as
        // a substring, so extra text in describe() does not fail the test.
        std::vector<std::string> expected = {"M130 25 L130 " + std::to_string(static_cast<int>(c.bottom))};
        for (double y : c.rows) {
            const std::string row = std::to_string(static_cast<int>(y));
            expected.push_back("M0 " + row + " L260 " + row);
        }
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const std::string described = context.describe()[i];
            EXPECT_NE(described.find(expected[i]), std::string::npos) << described;
        }
    }
}

// An absent income and an empty income text both show as 0 followed by their unit.
TEST_F(EndLiveAlertTest, IncomesShowTheirAmountsInWhiteAndTheirUnitsInGreyAndMissingOnesAsZero) {
    const struct {
        const char* name;
        std::optional<std::string> ticket, task, cash;
        std::vector<std::string> shown;
    } cases[] = {
        {"12.5, absent, 3", "12.5", std::nullopt, "3", {"12.5Q码", "0Q码", "3元"}},
        {"empty texts", "", "7", "", {"0Q码", "7Q码", "0元"}},
    };
    const ui::Color white = shell::ColorHex::hexStringToColor("ffffff");
    const ui::Color grey = shell::ColorHex::hexStringToColor("9c9c9c");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseLive reply;
        reply.ticketIncome = c.ticket;
        reply.taskIncome = c.task;
        reply.cashIncome = c.cash;
        auto titleView = summary(reply)->titleView();
        const std::shared_ptr<ui::Label> labels[] = {titleView->ticketIncomeLabel(), titleView->rewardLabel(),
                                                     titleView->cashLabel()};
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(labels[i]->attributedText());
            const auto& text = *labels[i]->attributedText();
            EXPECT_EQ(text.string(), c.shown[i]);
            // The cash unit is one character and the other two units are two; for "12.5Q码" (length
            // 6) the amount covers indexes 0 to 3 in white and the unit covers 4 and 5 in grey.
            const std::size_t unitLength = i == 2 ? 1 : 2;
            const std::size_t amountLength = text.length() - unitLength;
            EXPECT_EQ(text.attributesAt(0).color, white);
            EXPECT_EQ(text.attributesAt(amountLength - 1).color, white);
            EXPECT_EQ(text.attributesAt(amountLength).color, grey);
            EXPECT_EQ(text.attributesAt(text.length() - 1).color, grey);
        }
    }
}

// The cell's image address is the server host followed by the gift's path; the image loader must
// have been asked for that same address for the cell's icon, and the count reads "x" followed by
// the gift count.
TEST_F(EndLiveAlertTest, AGiftCellShowsItsImageFromTheServerAndItsCount) {
    auto alert = summary(withGifts(1));
    const auto& cell = alert->giftView()->cells().at(0);
    const std::string url = "http://" + api::kServerHost() + "/images/gift-1.png";
    EXPECT_EQ(live::EngGiftSubView::imageUrl(cell->gift()), url);
    EXPECT_EQ(shell::AppImageLoader::shared()->lastUrl(cell->iconImageView().get()), url);
    EXPECT_EQ(cell->countLabel()->text(), "x2");
}

// Calling enterAction before any block is set must do nothing at all; after a block is set, one
// call counts one tap.
TEST_F(EndLiveAlertTest, ConfirmCallsItsBlockAndWithoutOneDoesNothing) {
    auto alert = summary(withGifts(0));
    alert->enterAction();
    int taps = 0;
    alert->setEnterActionBlock([&taps] { ++taps; });
    alert->enterAction();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(alert->enterButton()->currentTitle(), "确定");
}

}  // namespace
