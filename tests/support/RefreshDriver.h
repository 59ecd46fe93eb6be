#pragma once

#include "support/ViewRef.h"

namespace ui {
class ScrollView;
}  // namespace ui

namespace qvtest {

// Drives refresh headers and footers the way a finger would, on the main
// loop's virtual clock.
class RefreshDriver {
public:
    // Drags the content of `scroll` down from the top well past the refresh
    // threshold, lifts the finger, lets the bounce settle and runs the posted
    // work (the refresh action). False when the scroll view is not in a window.
    static bool pullToRefresh(ViewRef<ui::ScrollView> scroll);
    // Scrolls to the end of the content (did-scroll fires) so an auto footer
    // comes into view, then runs the posted work.
    static void scrollFooterIntoView(ViewRef<ui::ScrollView> scroll);
};

}  // namespace qvtest
