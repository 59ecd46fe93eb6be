/*
 * Follows one touch in window coordinates. touchesBegan sets the origin, and touchesMoved updates
 * the current point and velocity while driving the state from Possible to Began to Changed. End
 * and cancel settle the final state, and reset clears the points.
 */
#include "ui/PanGestureRecognizer.h"

#include <cmath>

#include "ui/Touch.h"
#include "ui/View.h"

namespace ui {

Point PanGestureRecognizer::translationInView(const View* view) const {
    const Point d = current_ - origin_;
    if (!view) return d;
    // Subtracting the converted zero point cancels the view's offset, so only its scale and
    // rotation affect the difference.
    return view->convertPointFrom(d, nullptr) - view->convertPointFrom(Point{}, nullptr);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    Point inWindow = translation;
    if (view) inWindow = view->convertPoint(translation, nullptr) - view->convertPoint(Point{}, nullptr);
    // Moves the origin so the translation now reads as the given value; passing zero makes later
    // translations start from here.
    origin_ = current_ - inWindow;
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
    if (!view) return velocity_;
    return view->convertPointFrom(velocity_, nullptr) - view->convertPointFrom(Point{}, nullptr);
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches) {
    // A second finger does not restart tracking.
    if (touches.empty() || numberOfTouches() > 1) return;
    origin_ = current_ = touches.front()->locationInWindow();
    lastTime_ = touches.front()->timestamp();
    velocity_ = {};
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    const auto& t = touches.front();
    const Point previous = current_;
    current_ = t->locationInWindow();
    const double dt = t->timestamp() - lastTime_;
    // Keeps the previous velocity when dt is not positive; a 5-point move in 0.01 s gives 500
    // points per second.
    if (dt > 0) velocity_ = (current_ - previous) * (1.0 / dt);
    lastTime_ = t->timestamp();
    if (state() == State::Possible) {
        const Point d = current_ - origin_;
        // A move of (6, 8) from the origin is 10 points and begins the gesture.
        if (std::hypot(d.x, d.y) >= kHysteresis) setState(State::Began);
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet&) {
    // Nothing is decided until the last finger lifts.
    if (numberOfTouches() > 0) return;
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else if (state() == State::Possible) {
        // A touch that never moved 10 points fails instead of ending.
        setState(State::Failed);
    }
}

void PanGestureRecognizer::touchesCancelled(const TouchSet&) {
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Cancelled);
    } else if (state() == State::Possible) {
        setState(State::Failed);
    }
}

void PanGestureRecognizer::reset() {
    origin_ = current_ = velocity_ = {};
    lastTime_ = 0;
    GestureRecognizer::reset();
}

}  // namespace ui
