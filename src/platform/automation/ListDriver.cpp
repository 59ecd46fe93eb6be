/*
 * Finger-like helpers for scroll views and tables. Drags start at the centre of the part of the
 * scroll view inside its window, go through TouchDriver, and let time pass through Pace. Settling
 * steps the clock one frame at a time while the view decelerates or animates, then drains the main
 * loop, so callers read a list only after it has stopped moving.
 */
#include "automation/ListDriver.h"

#include <algorithm>

#include "automation/Pace.h"
#include "foundation/RunLoop.h"
#include "automation/TouchDriver.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

namespace automation {

using namespace ui;

namespace {

// The centre of the part of `view` inside its window, in window points.
bool visibleCentre(const View& view, Point& out) {
    auto window = view.window();
    if (!window) return false;
    // Converting to nullptr gives window coordinates; clipping to the window keeps the touch on
    // screen, and a view wholly outside it gives an empty rect and no drag.
    Rect r = view.convertRect(view.bounds(), nullptr).intersection(window->bounds());
    if (r.isEmpty()) return false;
    out = r.center();
    return true;
}

}  // namespace

bool ListDriver::dragWithoutSettling(ViewRef<ScrollView> scroll, Point delta, double seconds, int steps) {
    Point from;
    if (!scroll || !visibleCentre(*scroll, from)) return false;
    TouchDriver::drag(scroll->window(), from, from + delta, seconds, steps);
    return true;
}

bool ListDriver::drag(ViewRef<ScrollView> scroll, Point delta, double seconds, int steps) {
    if (!dragWithoutSettling(scroll, delta, seconds, steps)) return false;
    settle(scroll);
    return true;
}

bool ListDriver::dragAndRest(ViewRef<ScrollView> scroll, Point delta, double seconds, int steps) {
    Point from;
    if (!scroll || !visibleCentre(*scroll, from)) return false;
    // Guards the divisions by steps below.
    if (steps < 1) steps = 1;
    auto touch = TouchDriver::down(scroll->window(), from);
    // Each move puts the finger at i/steps of delta: delta (0,-100) in 10 steps moves 10 points a
    // step and reaches the end at i = 10.
    for (int i = 1; i <= steps; ++i) {
        Pace::pass(seconds / steps);
        TouchDriver::move(touch, from + delta * (static_cast<double>(i) / steps));
    }
    // A move that goes nowhere leaves the pan with no speed to fling with.
    Pace::pass(seconds / steps);
    TouchDriver::move(touch, from + delta);
    TouchDriver::up(touch);
    settle(scroll);
    return true;
}

void ListDriver::settle(ViewRef<ScrollView> scroll) {
    // At most 300 frames of 1/kFrameRate seconds; it also stops if the scroll view is gone.
    for (int i = 0; i < 300 && scroll && (scroll->isDecelerating() || scroll->isScrollAnimating()); ++i) {
        Pace::pass(1 / ScrollView::kFrameRate);
    }
    // Lets work the scroll posted to the main loop run before the caller reads the list.
    foundation::RunLoop::main().runUntilIdle();
}

bool ListDriver::page(ViewRef<ScrollView> scroll, int direction, bool vertical) {
    if (!scroll) return false;
    const Size s = scroll->bounds().size;
    // The content follows the finger, so going forward drags the other way: direction +1,
    // vertical, height 500 gives d = -200, a 200-point drag up. Direction 0 counts as forward.
    const double d = (direction >= 0 ? -1 : 1) * 0.4 * (vertical ? s.height : s.width);
    return drag(scroll, vertical ? Point{0, d} : Point{d, 0}, 0.1, 5);
}

void ListDriver::scrollToEnd(ViewRef<ScrollView> scroll) {
    if (!scroll) return;
    // Layout first so the maximum offset reflects the current content, and again so cells are
    // placed for the new offset.
    scroll->layoutIfNeeded();
    scroll->setContentOffset(scroll->maximumContentOffset());
    scroll->layoutIfNeeded();
}

std::vector<IndexPath> ListDriver::visibleRows(ViewRef<TableView> table) {
    if (!table) return {};
    table->layoutIfNeeded();
    return table->indexPathsForVisibleRows();
}

std::vector<std::string> ListDriver::visibleTexts(ViewRef<TableView> table) {
    std::vector<std::string> out;
    for (const auto& p : visibleRows(table)) {
        // Rows whose cell cannot be had are skipped, so there may be fewer texts than rows.
        if (auto cell = table->cellForRowAtIndexPath(p)) out.push_back(cell->displayedText());
    }
    return out;
}

bool ListDriver::swipeRow(ViewRef<TableView> table, const IndexPath& path) {
    if (!table) return false;
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(path);
    if (!cell || !cell->window()) return false;
    const Rect r = cell->convertRect(cell->bounds(), nullptr);
    // Starts 20 points inside the cell's right edge and drags 150 points left over 0.2 s in 8
    // moves.
    const Point from{r.maxX() - 20, r.midY()};
    TouchDriver::drag(table->window(), from, {from.x - 150, from.y}, 0.2, 8);
    foundation::RunLoop::main().runUntilIdle();
    // Success is judged by the row the table reports as swiped, not by the gesture having run.
    return table->swipedRow() == path;
}

bool ListDriver::tapSwipeAction(ViewRef<TableView> table, size_t index) {
    if (!table) return false;
    const auto& buttons = table->swipeActionButtons();
    if (index >= buttons.size()) return false;
    auto button = buttons[index];
    return TouchDriver::tap(*button);
}

}  // namespace automation
