/*
 * Checks where UQTableViewCell places its text label and its accessory view, using bare cells
 * given a frame directly rather than cells taken from a table. Text goes at the left inset only
 * for the exact, case-sensitive align value "left"; any other value centres it. In both cases the
 * label is as wide as the measured text and as high as the cell. The accessory is placed
 * kAccessoryGap past the label's right edge and centred vertically, and a later text or accessory
 * change places it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/UiTest.h"
#include "ui/TextMeasurer.h"
#include "ui/View.h"
#include "widgets/UQTableViewCell.h"

using widgets::UQTableViewCell;

namespace {

class UQTableViewCellTest : public UiTest {};

std::shared_ptr<UQTableViewCell> cellOfSize(double width, double height) {
    auto cell = std::make_shared<UQTableViewCell>();
    cell->setFrame({0, 0, width, height});
    return cell;
}

TEST_F(UQTableViewCellTest, TheTextSitsAtTheLeftInsetOrCentredAsWideAsItIsAndAsHighAsTheCell) {
    const double textWidth = ui::TextMeasurer::width("全部频道", ui::Font::systemFont(UQTableViewCell::kFontSize));
    struct Case {
        const char* align;
        double x;
    };
    // For a 320-pt cell the centred x is (320 - textWidth) / 2.
    const Case cases[] = {
        {"left", UQTableViewCell::kLeftInset},
        {"center", (320 - textWidth) / 2},
        {"", (320 - textWidth) / 2},        // anything but "left" centres
        {"Left", (320 - textWidth) / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        auto cell = cellOfSize(320, 44);
        cell->setCellText("全部频道", c.align);
        const ui::Rect frame = cell->cellTextLabel()->frame();
        EXPECT_DOUBLE_EQ(frame.origin.x, c.x);
        EXPECT_DOUBLE_EQ(frame.origin.y, 0);
        EXPECT_DOUBLE_EQ(frame.size.width, textWidth);
        EXPECT_DOUBLE_EQ(frame.size.height, 44);
        EXPECT_EQ(cell->cellTextLabel()->text(), "全部频道");
    }
}

TEST_F(UQTableViewCellTest, TheAccessoryFollowsTheLabelWhicheverIsSetFirstAndAReplacedOneLeaves) {
    auto cell = cellOfSize(320, 44);
    auto first = std::make_shared<ui::View>();
    // Set before any text: placed after the empty label, then moved when the text comes.
    cell->setCellAccessoryView(first);
    cell->setCellText("热门", "left");
    const ui::Rect label = cell->cellTextLabel()->frame();
    // The accessory starts one gap past the label's right edge, and with kAccessoryHeight as its
    // height the vertical offset centres it in the 44-pt cell.
    const ui::Rect expected{label.maxX() + UQTableViewCell::kAccessoryGap,
                            (44 - UQTableViewCell::kAccessoryHeight) / 2, UQTableViewCell::kAccessoryWidth,
                            UQTableViewCell::kAccessoryHeight};
    EXPECT_EQ(first->frame(), expected);
    EXPECT_EQ(first->superview().get(), cell.get());

    // A replacement takes the same place; the old accessory is no longer in the cell.
    auto second = std::make_shared<ui::View>();
    cell->setCellAccessoryView(second);
    EXPECT_EQ(second->frame(), expected);
    EXPECT_EQ(second->superview().get(), cell.get());
    EXPECT_EQ(first->superview(), nullptr);

    // None: the cell keeps only its label.
    cell->setCellAccessoryView(nullptr);
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(cell->cellAccessoryView(), nullptr);
}

}  // namespace
