#pragma once

#include <memory>

#include "automation/ViewRef.h"
#include "ui/Geometry.h"

namespace ui {
class Touch;
class View;
}  // namespace ui

namespace automation {

// Drives touches through the real path (hit testing from the window,
// gesture recognisers, then views) on the main loop's clock; time between
// the phases passes through Pace (virtual in tests, real in the app). Window
// points are in the window's coordinates. Views and windows may be given by
// reference or by (shared) pointer.
class TouchDriver {
public:
    // Taps the centre of the part of `view` inside its window. Returns false
    // when the view is not in a window or the touch landed on a view outside
    // it (covered, hidden, transparent, not interactive).
    static bool tap(ViewRef<const ui::View> view);
    // Taps a window point; returns the view that hit testing chose (null: none).
    static std::shared_ptr<ui::View> tapAt(ViewRef<ui::View> window, ui::Point point);
    // Holds a finger down for `seconds`, then lifts it.
    static std::shared_ptr<ui::View> longPress(ViewRef<ui::View> window, ui::Point point, double seconds);
    // Moves a finger from `from` to `to` in `steps` equal moves over `seconds`.
    static std::shared_ptr<ui::View> drag(ViewRef<ui::View> window, ui::Point from, ui::Point to,
                                          double seconds = 0.3, int steps = 10);

    // Single phases, for sequences of one's own.
    static std::shared_ptr<ui::Touch> down(ViewRef<ui::View> window, ui::Point point);
    static void move(const std::shared_ptr<ui::Touch>& touch, ui::Point point);
    static void up(const std::shared_ptr<ui::Touch>& touch);
    static void cancel(const std::shared_ptr<ui::Touch>& touch);
};

}  // namespace automation
