/*
 * Simulates touches by feeding began, moved, ended and cancelled events to the touch dispatcher,
 * running the main loop until idle after each step so that posted work has run before the test
 * looks. The compound gestures build on down and up: a tap aims at a view's centre, a long press
 * advances the virtual clock while the touch is held, and a drag advances it in equal slices
 * between interpolated points.
 */
#include "support/TouchDriver.h"

#include "foundation/RunLoop.h"
#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"
#include "ui/View.h"

namespace ui::testing {

namespace {
void settle() { foundation::RunLoop::main().runUntilIdle(); }
}  // namespace

std::shared_ptr<Touch> TouchDriver::down(const std::shared_ptr<View>& window, Point point) {
    auto touch = TouchDispatcher::began(window, point);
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

std::shared_ptr<View> TouchDriver::tapAt(const std::shared_ptr<View>& window, Point point) {
    auto touch = down(window, point);
    // The view the touch began on is taken before the touch ends, and that is what is returned.
    auto hit = touch->view();
    up(touch);
    return hit;
}

bool TouchDriver::tap(const View& view) {
    auto window = view.window();
    if (!window) return false;
    const Rect b = view.bounds();
    // The centre is converted with a null target before being handed to tapAt on the view's
    // window.
    const Point center = view.convertPoint(b.center(), nullptr);
    auto hit = tapAt(window, center);
    // True only when the touch landed on the view itself or a descendant; a view covering it makes
    // the tap fail.
    return hit && hit->isDescendantOf(&view);
}

std::shared_ptr<View> TouchDriver::longPress(const std::shared_ptr<View>& window, Point point, double seconds) {
    auto touch = down(window, point);
    foundation::RunLoop::main().advance(seconds);
    auto hit = touch->view();
    up(touch);
    return hit;
}

std::shared_ptr<View> TouchDriver::drag(const std::shared_ptr<View>& window, Point from, Point to, double seconds,
                                        int steps) {
    // Fewer than one step becomes one, which avoids dividing by zero. For example, 0.3 seconds in
    // 3 steps moves a third of the way every 0.1 seconds and ends exactly at `to`.
    if (steps < 1) steps = 1;
    auto touch = down(window, from);
    for (int i = 1; i <= steps; ++i) {
        foundation::RunLoop::main().advance(seconds / steps);
        const double f = static_cast<double>(i) / steps;
        move(touch, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    auto hit = touch->view();
    up(touch);
    return hit;
}

}  // namespace ui::testing
