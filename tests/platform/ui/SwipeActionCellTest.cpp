/*
 * Tests a table cell that reveals action buttons when swiped left. A delegate stub counts how
 * often it is asked whether a swipe may open and answers from a flag. The tests open and close the
 * cell in code, tap the revealed buttons, and drag a finger across the cell. In each case they
 * check the open state, which buttons are hidden, and where layout puts the content view and
 * buttons.
 */
#include <gtest/gtest.h>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/SwipeActionCell.h"

using namespace ui;
using qvtest::TouchDriver;

namespace {

// Delegate stub: allow decides whether opening is permitted, and asked counts the queries.
class Gate : public SwipeActionCellDelegate {
public:
    bool allow = true;
    int asked = 0;
    bool swipeActionCellShouldSwipe(SwipeActionCell&) override {
        ++asked;
        return allow;
    }
};

class SwipeActionCellTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        cell = SwipeActionCell::make(TableViewCell::Style::Default, "MyBankCardTableViewCellId");
        cell->setFrame({{0, 100}, {320, 60}});
        window()->addSubview(cell);
        gate = std::make_shared<Gate>();
        cell->setSwipeDelegate(gate);
    }
    std::shared_ptr<SwipeActionCell> cell;
    std::shared_ptr<Gate> gate;
};

TEST_F(SwipeActionCellTest, ASwipeRevealsTheButtonsOnlyWhenTheDelegateAgrees) {
    // With no buttons the cell refuses to open, and the delegate is not even asked.
    EXPECT_FALSE(cell->swipeOpen()) << "nothing to reveal";
    EXPECT_EQ(gate->asked, 0);

    const Color red = Color::rgb(1, 0, 0);
    cell->setRightButtons({{"Unbind", red, {}}, {"Edit", Color::darkGray(), {}}});
    ASSERT_EQ(cell->rightButtonCount(), 2u);
    EXPECT_EQ(cell->rightButton(0)->currentTitle(), "Unbind");
    EXPECT_EQ(cell->rightButton(0)->backgroundColor(), red);
    // Indexes past the last button return null rather than failing.
    EXPECT_EQ(cell->rightButton(2), nullptr);

    gate->allow = false;
    EXPECT_FALSE(cell->swipeOpen());
    EXPECT_FALSE(cell->isSwipeOpen());
    // A refused open leaves the buttons hidden.
    EXPECT_TRUE(cell->rightButton(0)->isHidden());

    gate->allow = true;
    EXPECT_TRUE(cell->swipeOpen());
    // Opening changes state at once but frames only after layout, hence layoutIfNeeded before the
    // frame checks.
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->isSwipeOpen());
    const double total = cell->buttonsWidth();
    EXPECT_GE(total, 2 * SwipeActionCell::kButtonWidth);
    // The content slides left by the full button width, and the buttons fill the freed strip up to
    // the cell's right edge at 320.
    EXPECT_EQ(cell->contentView()->frame().minX(), -total);
    EXPECT_EQ(cell->rightButton(0)->frame().minX(), 320 - total);
    EXPECT_EQ(cell->rightButton(1)->frame().maxX(), 320);
    EXPECT_FALSE(cell->rightButton(1)->isHidden());

    cell->hideSwipe(false);
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->isSwipeOpen());
    // Closing with false records a non-animated close.
    EXPECT_FALSE(cell->lastSwipeAnimated());
    EXPECT_EQ(cell->contentView()->frame().minX(), 0);
    EXPECT_TRUE(cell->rightButton(0)->isHidden());
    cell->hideSwipe();  // closing a closed cell is harmless
}

TEST_F(SwipeActionCellTest, AButtonTapRunsItsCallbackWhichDecidesWhetherToClose) {
    std::vector<size_t> taps;
    // Each button callback gets its index, and its return value decides whether the cell closes:
    // false keeps it open, true closes it.
    cell->setRightButtons({
        {"Stay", Color::rgb(0, 0, 1), [&](SwipeActionCell&, size_t i) { taps.push_back(i); return false; }},
        {"Close", Color::rgb(1, 0, 0), [&](SwipeActionCell&, size_t i) { taps.push_back(i); return true; }},
    });
    ASSERT_TRUE(cell->swipeOpen());
    cell->layoutIfNeeded();
    EXPECT_TRUE(TouchDriver::tap(*cell->rightButton(0)));
    EXPECT_TRUE(cell->isSwipeOpen());
    EXPECT_TRUE(TouchDriver::tap(*cell->rightButton(1)));
    EXPECT_FALSE(cell->isSwipeOpen());
    EXPECT_EQ(taps, (std::vector<size_t>{0, 1}));

    ASSERT_TRUE(cell->swipeOpen());
    // Reuse must close an open cell so a recycled row never shows stale buttons.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSwipeOpen()) << "a reused cell comes back closed";
}

// The finger's own swipe: a sideways drag leftwards over half a button opens the cell as
// swipeOpen() does (the delegate still decides), a short one or one mostly downwards leaves it
// closed, a rightward drag closes an open cell; a cell without buttons never opens.
TEST_F(SwipeActionCellTest, TheFingersSwipeOpensAndClosesTheCell) {
    // The centre of the cell's frame {0, 100, 320, 60}: x 160, y 100 + 30.
    const Point middle{160, 130};
    // Drags across the window and returns the open state after layout, so each check sees settled
    // frames.
    auto dragBy = [&](double dx, double dy) {
        TouchDriver::drag(window(), middle, {middle.x + dx, middle.y + dy});
        cell->layoutIfNeeded();
        return cell->isSwipeOpen();
    };
    EXPECT_FALSE(dragBy(-120, 0)) << "no buttons";
    EXPECT_EQ(gate->asked, 0);

    cell->setRightButtons({{"Unbind", Color::rgb(1, 0, 0), {}}});
    const double half = SwipeActionCell::kButtonWidth / 2;
    // Five points short of half a button width is below the opening threshold.
    EXPECT_FALSE(dragBy(-(half - 5), 0)) << "too short";
    // A drag with more vertical than horizontal movement is left to the table's scrolling and does
    // not open the cell.
    EXPECT_FALSE(dragBy(-40, 90)) << "mostly downwards: the table's";
    gate->allow = false;
    EXPECT_FALSE(dragBy(-120, 0)) << "the delegate refuses";
    gate->allow = true;
    EXPECT_TRUE(dragBy(-120, 0));
    EXPECT_FALSE(cell->rightButton(0)->isHidden());
    // Swiping left on an already open cell keeps it open.
    EXPECT_TRUE(dragBy(-120, 0)) << "an open cell stays open";
    EXPECT_FALSE(dragBy(60, 0)) << "rightwards closes";
    // Closing restores the content view to its resting x of 0.
    EXPECT_EQ(cell->contentView()->frame().minX(), 0);
}

}  // namespace
