#pragma once

#include <memory>

#include "ui/Geometry.h"

namespace ui {
class Touch;
class View;
}  // namespace ui

namespace ui::testing {

// Drives touches through the real path (hit testing from the window,
// gesture recognisers, then views) on the main loop's virtual clock. Window
// points are in the window's coordinates.
class TouchDriver {
public:
    // Taps the centre of `view` in its window. Returns false when the view is
    // not in a window or the touch landed on a view outside it (covered,
    // hidden, transparent, not interactive).
    static bool tap(const View& view);
    // Taps a window point; returns the view that hit testing chose (null: none).
    static std::shared_ptr<View> tapAt(const std::shared_ptr<View>& window, Point point);
    // Holds a finger down for `seconds` of virtual time, then lifts it.
    static std::shared_ptr<View> longPress(const std::shared_ptr<View>& window, Point point, double seconds);
    // Moves a finger from `from` to `to` in `steps` equal moves over `seconds`.
    static std::shared_ptr<View> drag(const std::shared_ptr<View>& window, Point from, Point to,
                                      double seconds = 0.3, int steps = 10);

    // Single phases, for sequences of one's own.
    static std::shared_ptr<Touch> down(const std::shared_ptr<View>& window, Point point);
    static void move(const std::shared_ptr<Touch>& touch, Point point);
    static void up(const std::shared_ptr<Touch>& touch);
    static void cancel(const std::shared_ptr<Touch>& touch);
};

}  // namespace ui::testing
