#pragma once

#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/IndexPath.h"

namespace ui {
class ScrollView;
class TableView;
}  // namespace ui

namespace ui::testing {

// Drives scroll views and tables the way a finger would (through real hit
// testing and the scroll view's pan recogniser), on the main loop's virtual
// clock.
class ListDriver {
public:
    // Drags a finger from the visible centre of `scroll` by `delta` (window
    // points; the content follows the finger, so a drag up is a negative y)
    // over `seconds` in `steps` moves, lifts it, then lets any deceleration
    // finish. Returns false when the scroll view is not in a window.
    static bool drag(ScrollView& scroll, Point delta, double seconds = 0.3, int steps = 10);
    // Like drag, without waiting for the scroll to come to rest.
    static bool dragWithoutSettling(ScrollView& scroll, Point delta, double seconds = 0.3, int steps = 10);
    // Runs the loop (at most 5 s of virtual time) until no offset animation
    // or deceleration is running.
    static void settle(ScrollView& scroll);
    // One quick swipe of a paging scroll view towards the next page
    // (+1: right or down, -1: left or up) along `vertical` or horizontally.
    static bool page(ScrollView& scroll, int direction, bool vertical = false);
    // Sets the offset to the end of the content (did-scroll fires) and lets
    // a table or collection place its cells.
    static void scrollToEnd(ScrollView& scroll);

    // Rows with a cell on screen, in order, and their text labels' texts.
    static std::vector<IndexPath> visibleRows(TableView& table);
    static std::vector<std::string> visibleTexts(TableView& table);
    // Swipes the row leftwards with a finger; true when its actions show.
    static bool swipeRow(TableView& table, const IndexPath& path);
    // Taps the index-th revealed action button (false when there is none).
    static bool tapSwipeAction(TableView& table, size_t index);
};

}  // namespace ui::testing
