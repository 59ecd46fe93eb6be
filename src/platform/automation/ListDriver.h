#pragma once

#include <memory>
#include <string>
#include <vector>

#include "automation/ViewRef.h"
#include "ui/CollectionView.h"
#include "ui/Geometry.h"
#include "ui/IndexPath.h"
#include "ui/TableView.h"

namespace automation {

// Drives scroll views, tables and collections the way a finger would
// (through real hit testing and the scroll view's pan recogniser), letting
// time pass through Pace, and reads what they show. Lists may be given by
// reference or by (shared) pointer.
class ListDriver {
public:
    // Drags a finger from the visible centre of `scroll` by `delta` (window
    // points; the content follows the finger, so a drag up is a negative y)
    // over `seconds` in `steps` moves, lifts it, then lets any deceleration
    // finish. Returns false when the scroll view is not in a window.
    static bool drag(ViewRef<ui::ScrollView> scroll, ui::Point delta, double seconds = 0.3, int steps = 10);
    // Like drag, without waiting for the scroll to come to rest.
    static bool dragWithoutSettling(ViewRef<ui::ScrollView> scroll, ui::Point delta, double seconds = 0.3,
                                    int steps = 10);
    // Like drag, but the finger comes to rest before it lifts, so the list
    // does not fling: the content follows the finger (by `delta` less the
    // pan's starting distance) and stays, bar a bounce back at an edge.
    static bool dragAndRest(ViewRef<ui::ScrollView> scroll, ui::Point delta, double seconds = 0.3, int steps = 10);
    // Runs the loop (at most 5 s) until no offset animation
    // or deceleration is running.
    static void settle(ViewRef<ui::ScrollView> scroll);
    // One quick swipe of a paging scroll view towards the next page
    // (+1: right or down, -1: left or up) along `vertical` or horizontally.
    static bool page(ViewRef<ui::ScrollView> scroll, int direction, bool vertical = false);
    // Sets the offset to the end of the content (did-scroll fires) and lets
    // a table or collection place its cells.
    static void scrollToEnd(ViewRef<ui::ScrollView> scroll);

    // Rows with a cell on screen, in order, and what their cells show
    // (TableViewCell::displayedText: every text of the cell in reading order).
    static std::vector<ui::IndexPath> visibleRows(ViewRef<ui::TableView> table);
    static std::vector<std::string> visibleTexts(ViewRef<ui::TableView> table);
    // The cells on screen in row order, as the cell class T (cells of
    // another class are left out).
    template <class T>
    static std::vector<std::shared_ptr<T>> visibleCellsAs(ViewRef<ui::TableView> table) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& path : visibleRows(table)) {
            if (auto cell = std::dynamic_pointer_cast<T>(table->cellForRowAtIndexPath(path))) out.push_back(cell);
        }
        return out;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> visibleItemsAs(ViewRef<ui::CollectionView> collection) {
        std::vector<std::shared_ptr<T>> out;
        collection->layoutIfNeeded();
        for (const auto& path : collection->indexPathsForVisibleItems()) {
            if (auto cell = std::dynamic_pointer_cast<T>(collection->cellForItemAtIndexPath(path))) out.push_back(cell);
        }
        return out;
    }
    // Swipes the row leftwards with a finger; true when its actions show.
    static bool swipeRow(ViewRef<ui::TableView> table, const ui::IndexPath& path);
    // Taps the index-th revealed action button (false when there is none).
    static bool tapSwipeAction(ViewRef<ui::TableView> table, size_t index);
};

}  // namespace automation
