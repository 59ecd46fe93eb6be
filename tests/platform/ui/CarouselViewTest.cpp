/*
 * Tests for CarouselView, a ring of item views supplied by a data source. Reload builds the items
 * and hands old views back for reuse. The current item sits centred and on top while the rest
 * shrink toward the back. Taps select the card under the finger and bring it forward, and drags
 * turn the ring and settle on an item, wrapping at both ends. CarouselSource is both data source
 * and delegate and records what it was offered, selected and told, and the fixture places a 375 by
 * 280 carousel at y 40 in the window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/CarouselView.h"
#include "ui/Label.h"

namespace {

using ui::CarouselView;
using ui::Label;
using ui::View;

// Items are 150 x 267 labels showing their entry.
struct CarouselSource : ui::CarouselViewDataSource, ui::CarouselViewDelegate {
    std::vector<std::string> entries;
    std::vector<std::shared_ptr<View>> offered;
    std::vector<int> selected;
    int changes = 0;

    int numberOfItemsInCarousel(CarouselView&) override { return static_cast<int>(entries.size()); }
    std::shared_ptr<View> carouselViewForItemAtIndex(CarouselView&, int index,
                                                     std::shared_ptr<View> reusingView) override {
        // Every offered reuse view is recorded, nullptr included, so tests can check what the
        // carousel handed back.
        offered.push_back(reusingView);
        auto label = std::dynamic_pointer_cast<Label>(reusingView);
        // With nothing reusable a new 150 by 267 label is made, and a reused label only gets its
        // text replaced.
        if (!label) label = Label::make({0, 0, 150, 267});
        label->setText(entries[static_cast<size_t>(index)]);
        return label;
    }
    void carouselDidSelectItemAtIndex(CarouselView&, int index) override { selected.push_back(index); }
    void carouselCurrentItemIndexDidChange(CarouselView&) override { ++changes; }
};

class CarouselViewTest : public UiTest {
protected:
    std::shared_ptr<CarouselSource> source = std::make_shared<CarouselSource>();
    std::shared_ptr<CarouselView> carousel = CarouselView::make({0, 40, 375, 280});

    void SetUp() override {
        UiTest::SetUp();
        carousel->setDataSource(source);
        carousel->setDelegate(source);
        window()->addSubview(carousel);
    }
    std::string textAt(int index) const {
        auto label = std::dynamic_pointer_cast<Label>(carousel->itemViewAtIndex(index));
        return label ? label->text() : "<none>";
    }
};

TEST_F(CarouselViewTest, ReloadBuildsItemsAndReusesTheirViews) {
    // Before any reload there are no items and the current index is -1.
    EXPECT_EQ(carousel->currentItemIndex(), -1);
    source->entries = {"a", "b", "c"};
    carousel->reloadData();
    ASSERT_EQ(carousel->numberOfItems(), 3);
    EXPECT_EQ(textAt(0), "a");
    EXPECT_EQ(textAt(2), "c");
    EXPECT_EQ(carousel->itemViewAtIndex(3), nullptr);
    EXPECT_EQ(carousel->currentItemIndex(), 0);
    auto firstViews = carousel->itemViews();
    for (auto& v : source->offered) EXPECT_EQ(v, nullptr) << "nothing to reuse on the first load";

    // Fewer entries: slots 0 and 1 get their old views back, the third leaves.
    source->offered.clear();
    source->entries = {"x", "y"};
    carousel->reloadData();
    ASSERT_EQ(source->offered.size(), 2u);
    // Reuse goes by slot: each remaining index is offered the view it had before.
    EXPECT_EQ(source->offered[0], firstViews[0]);
    EXPECT_EQ(source->offered[1], firstViews[1]);
    EXPECT_EQ(carousel->itemViewAtIndex(0), firstViews[0]);
    EXPECT_EQ(textAt(0), "x");
    EXPECT_EQ(textAt(1), "y");
    EXPECT_EQ(firstViews[2]->superview(), nullptr);
    EXPECT_EQ(carousel->indexOfItemView(firstViews[2].get()), -1);

    source->entries.clear();
    carousel->reloadData();
    EXPECT_EQ(carousel->numberOfItems(), 0);
    EXPECT_TRUE(carousel->subviews().empty());
    EXPECT_EQ(carousel->currentItemIndex(), -1);
}

TEST_F(CarouselViewTest, FrontItemIsCentredFullSizeAndOnTop) {
    source->entries = {"a", "b", "c", "d"};
    carousel->reloadData();
    auto front = carousel->itemViewAtIndex(0);
    // The carousel is 375 by 280, so its middle is (187.5, 140) in its own coordinates.
    EXPECT_EQ(front->center(), (ui::Point{187.5, 140}));
    EXPECT_EQ(front->frame().size, (ui::Size{150, 267}));
    EXPECT_EQ(carousel->subviews().back(), front);
    // Neighbours stand left and right, smaller; the back item is smallest.
    EXPECT_GT(carousel->itemViewAtIndex(1)->center().x, 187.5);
    EXPECT_LT(carousel->itemViewAtIndex(3)->center().x, 187.5);
    EXPECT_LT(carousel->itemViewAtIndex(1)->frame().width(), 150);
    // The item opposite the front, index 2 of 4, is drawn at half the front's width of 150.
    EXPECT_NEAR(carousel->itemViewAtIndex(2)->frame().width(), 75, 1e-9);

    // Index -1 wraps round to the last item, which is brought to the top and counts as one change.
    carousel->setCurrentItemIndex(-1);  // wraps to the last
    EXPECT_EQ(carousel->currentItemIndex(), 3);
    EXPECT_EQ(carousel->subviews().back(), carousel->itemViewAtIndex(3));
    EXPECT_EQ(source->changes, 1);
}

TEST_F(CarouselViewTest, TapSelectsTheItemUnderTheFingerAndBringsItToFront) {
    source->entries = {"a", "b", "c", "d", "e"};
    carousel->reloadData();
    carousel->layoutIfNeeded();
    // Cards need not take touches themselves (labels do not).
    qvtest::TouchDriver::tapAt(window(), {187.5, 180});
    EXPECT_EQ(source->selected, std::vector<int>{0});

    // The right neighbour: its visible part right of the front card.
    auto right = carousel->itemViewAtIndex(1)->frame();
    ASSERT_GT(right.maxX() - 5, carousel->itemViewAtIndex(0)->frame().maxX());
    // The right neighbour's frame is in carousel coordinates, so 40 is added to get the window y.
    qvtest::TouchDriver::tapAt(window(), {right.maxX() - 5, 40 + right.midY()});
    EXPECT_EQ(source->selected, (std::vector<int>{0, 1}));
    EXPECT_EQ(carousel->currentItemIndex(), 1);

    // Outside any card: nothing.
    qvtest::TouchDriver::tapAt(window(), {2, 42});
    EXPECT_EQ(source->selected.size(), 2u);
}

TEST_F(CarouselViewTest, DragTurnsTheRingAndSettlesOnAnItem) {
    source->entries = {"a", "b", "c", "d", "e"};
    carousel->reloadData();
    // One item width to the left: the next item comes to the front.
    qvtest::TouchDriver::drag(window(), {300, 180}, {300 - 150 - 20, 180});
    runUntilIdle();
    EXPECT_EQ(carousel->currentItemIndex(), 1);
    // Once settled, the offset is a whole number equal to the new current index.
    EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 1);
    // To the right past the first item: wraps to the last.
    qvtest::TouchDriver::drag(window(), {50, 180}, {50 + 300, 180});
    runUntilIdle();
    EXPECT_EQ(carousel->currentItemIndex(), 4);
    EXPECT_TRUE(source->selected.empty()) << "a drag is not a tap";
}

}  // namespace
