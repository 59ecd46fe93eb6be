/*
 * Checks that a toolbar places tinted, titled buttons at its edges with a flexible space between
 * them. It also checks that a tap on each button reaches only that item's handler, and that
 * replacing the items removes the old buttons.
 */
#include <gtest/gtest.h>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/Toolbar.h"

using namespace ui;
using qvtest::TouchDriver;

namespace {

class ToolbarTest : public UiTest {};

TEST_F(ToolbarTest, AFlexibleSpacePushesTintedTitledItemsToTheEdges) {
    auto bar = Toolbar::make({{0, 0}, {320, Toolbar::kHeight}});
    window()->addSubview(bar);
    const Color red = Color::rgb(1, 0, 0);
    int cancels = 0, dones = 0;
    auto cancel = BarButtonItem::withTitle("Cancel", BarButtonItem::Style::Plain, [&](BarButtonItem&) { ++cancels; });
    auto done = BarButtonItem::withTitle("Done", BarButtonItem::Style::Done, [&](BarButtonItem&) { ++dones; });
    cancel->setTintColor(red);
    bar->setTintColor(Color::black());
    // The flexible space gets no view of its own, which is why viewForItem(1) is null. It only
    // takes the leftover width, which pushes cancel to the left inset and done to the right one.
    bar->setItems({cancel, BarButtonItem::withSystemItem(BarButtonItem::SystemItem::FlexibleSpace), done});
    bar->layoutIfNeeded();

    auto left = std::dynamic_pointer_cast<Button>(bar->viewForItem(0));
    auto right = std::dynamic_pointer_cast<Button>(bar->viewForItem(2));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(bar->viewForItem(1), nullptr);
    // The item's own tint wins over the bar's. Done has none of its own, so it takes the bar's
    // black.
    EXPECT_EQ(left->titleColorForState(ControlState::Normal), red);
    EXPECT_EQ(right->titleColorForState(ControlState::Normal), Color::black());
    EXPECT_EQ(left->frame().minX(), Toolbar::kEdgeInset);
    EXPECT_EQ(right->frame().maxX(), 320 - Toolbar::kEdgeInset);
    EXPECT_GT(left->frame().width(), 0);
    // The space's frame runs from one item spacing after cancel to one spacing before done.
    EXPECT_EQ(bar->frameForItem(1).minX(), left->frame().maxX() + Toolbar::kItemSpacing);
    EXPECT_EQ(bar->frameForItem(1).maxX() + Toolbar::kItemSpacing, right->frame().minX());

    EXPECT_TRUE(TouchDriver::tap(*right));
    EXPECT_TRUE(TouchDriver::tap(*left));
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(dones, 1);

    bar->setItems({done});
    EXPECT_EQ(left->superview(), nullptr) << "old buttons go with their items";
}

}  // namespace
