/*
 * Tests a segmented control's model, touch handling and drawing. The model tests cover titles,
 * selection that follows inserts and removals, and equal-width segment rects. The touch test taps
 * through the window and records each value-changed report. The drawing test renders into a
 * recording graphics context and classifies the recorded operations as text, fills or strokes to
 * check colors and placement.
 */
#include <gtest/gtest.h>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/GraphicsContext.h"
#include "ui/RecordingContext.h"
#include "ui/SegmentedControl.h"

using namespace ui;
using qvtest::TouchDriver;

namespace {

class SegmentedControlTest : public UiTest {};

TEST_F(SegmentedControlTest, ItemsLookAndCodeSelection) {
    auto seg = SegmentedControl::make({"Day", "Week", "Month"}, {{10, 10}, {300, 30}});
    EXPECT_EQ(seg->numberOfSegments(), 3);
    // A new control starts with no segment selected.
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    EXPECT_EQ(seg->displayedText(), "Day | Week | Month");

    seg->setTintColor(Color::rgb(1, 0, 0));
    seg->setBackgroundColor(Color::white(1));
    seg->setFont(Font::systemFont(15));
    EXPECT_EQ(seg->tintColor(), Color::rgb(1, 0, 0));
    EXPECT_EQ(seg->backgroundColor(), Color::white(1));
    EXPECT_EQ(seg->font(), Font::systemFont(15));

    seg->setSelectedSegmentIndex(2);
    EXPECT_EQ(seg->selectedSegmentIndex(), 2);
    seg->setSelectedSegmentIndex(7);
    // An out-of-range index clears the selection rather than keeping the old one.
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);

    seg->setSelectedSegmentIndex(1);
    seg->insertSegment("Year", 0);
    // Inserting at index 0 shifts the selected segment from 1 to 2, and the selection moves with
    // it.
    EXPECT_EQ(seg->selectedSegmentIndex(), 2) << "the selection follows its segment";
    seg->setTitle("Today", 1);
    EXPECT_EQ(seg->titleForSegment(1), "Today");
    EXPECT_EQ(seg->titleForSegment(9), "");
    seg->removeSegment(2);
    // Removing the selected segment clears the selection. The items go from Year, Today, Week,
    // Month to Year, Today, Month.
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    EXPECT_EQ(seg->items(), (std::vector<std::string>{"Year", "Today", "Month"}));
    // Three segments share 300 points, so segment 2 spans x 200 to 300 in the control's own
    // bounds.
    EXPECT_EQ(seg->rectForSegment(2), (Rect{200, 0, 100, 30}));
}

TEST_F(SegmentedControlTest, ATapOnAnotherSegmentSelectsAndReports) {
    auto seg = SegmentedControl::make({"Live", "Replay"}, {{0, 100}, {200, 40}});
    window()->addSubview(seg);
    seg->setSelectedSegmentIndex(0);
    std::vector<int> seen;
    seg->addTarget([&](Control& c) { seen.push_back(static_cast<SegmentedControl&>(c).selectedSegmentIndex()); },
                   ControlEvent::ValueChanged);
    // The control spans x 0–200, so x 150 hits segment 1 and x 10 hits segment 0.
    TouchDriver::tapAt(window(), {150, 120});
    TouchDriver::tapAt(window(), {150, 120});  // already selected: nothing
    TouchDriver::tapAt(window(), {10, 120});
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

TEST_F(SegmentedControlTest, DrawsItsFrameTheSelectedSegmentAndTheTitlesInTheTint) {
    auto seg = SegmentedControl::make({"A", "B"}, {{0, 0}, {200, 30}});
    const Color tint = Color::rgb(1, 0, 0);
    seg->setTintColor(tint);
    seg->setSelectedSegmentIndex(1);
    RecordingContext cx;
    GraphicsContext::push(&cx);
    seg->drawRect(seg->bounds());
    GraphicsContext::pop();

    bool selectedFilled = false;
    bool framed = false;
    std::vector<std::pair<std::string, Color>> titles;
    // Each fill or stroke operation overwrites its flag, so the checks reflect the last fill and
    // the last stroke recorded.
    for (const auto& op : cx.operations()) {
        if (op.kind == RecordingContext::Operation::Kind::Text) {
            titles.emplace_back(op.text, op.state.fillColor);
        } else if (op.mode == GraphicsContext::DrawingMode::Fill) {
            selectedFilled =
                op.state.fillColor == tint && op.path.boundingBox() == seg->rectForSegment(1);
        } else {
            framed = op.state.strokeColor == tint;
        }
    }
    EXPECT_TRUE(selectedFilled);
    EXPECT_TRUE(framed);
    // The selected segment's title is drawn in white on the tinted fill; the others use the tint.
    EXPECT_EQ(titles,
              (std::vector<std::pair<std::string, Color>>{{"A", tint}, {"B", Color::white()}}));
}

}  // namespace
