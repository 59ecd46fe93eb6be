/*
 * Synthesises touches through TouchDispatcher and runs the main loop until idle after every phase,
 * so whatever the phase scheduled has run before the caller looks. Tap, long press and drag are
 * built from down, move and up, with Pace::pass supplying the time between phases. Each of these
 * answers the view that the touch holds just before lifting.
 */
#include "automation/TouchDriver.h"

#include "automation/Pace.h"
#include "foundation/RunLoop.h"
#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"
#include "ui/View.h"

namespace automation {

using namespace ui;

namespace {
void settle() { foundation::RunLoop::main().runUntilIdle(); }
}  // namespace

std::shared_ptr<Touch> TouchDriver::down(ViewRef<View> window, Point point) {
    auto touch = TouchDispatcher::began(window.shared(), point);
    settle();
    return touch;
}

void TouchDriver::move(const std::shared_ptr<Touch>& touch, Point point) {
    TouchDispatcher::moved(touch, point);
    settle();
}

void TouchDriver::up(const std::shared_ptr<Touch>& touch) {
    TouchDispatcher::ended(touch);
    settle();
}

void TouchDriver::cancel(const std::shared_ptr<Touch>& touch) {
    TouchDispatcher::cancelled(touch);
    settle();
}

std::shared_ptr<View> TouchDriver::tapAt(ViewRef<View> window, Point point) {
    auto touch = down(window, point);
    // Read before up, while the touch still holds its view.
    auto hit = touch->view();
    up(touch);
    return hit;
}

bool TouchDriver::tap(ViewRef<const View> view) {
    if (!view) return false;
    auto window = view->window();
    if (!window) return false;
    // The middle of what shows inside the window (a view may reach past it).
    Rect shown = view->convertRect(view->bounds(), nullptr).intersection(window->bounds());
    // A view wholly outside the window leaves an empty intersection, so the centre of its full
    // frame is tapped and the hit check decides.
    if (shown.isEmpty()) shown = view->convertRect(view->bounds(), nullptr);
    auto hit = tapAt(window, shown.center());
    return hit && hit->isDescendantOf(view.get());
}

std::shared_ptr<View> TouchDriver::longPress(ViewRef<View> window, Point point, double seconds) {
    auto touch = down(window, point);
    Pace::pass(seconds);
    auto hit = touch->view();
    up(touch);
    return hit;
}

std::shared_ptr<View> TouchDriver::drag(ViewRef<View> window, Point from, Point to, double seconds, int steps) {
    // At least one step, so the division below is never by zero and the finger always reaches
    // `to`.
    if (steps < 1) steps = 1;
    auto touch = down(window, from);
    for (int i = 1; i <= steps; ++i) {
        Pace::pass(seconds / steps);
        // With 10 steps, f runs 0.1, 0.2 … 1.0, so the last move lands exactly on `to`.
        const double f = static_cast<double>(i) / steps;
        move(touch, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    auto hit = touch->view();
    up(touch);
    return hit;
}

}  // namespace automation
