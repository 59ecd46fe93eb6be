/*
 * Counts completed taps: a tap ends when every finger lifts, and reaching the required count
 * recognises. Otherwise a main run-loop timer fails the gesture unless another touch begins first
 * and cancels it. Reset clears the count and the timer.
 */
#include "ui/TapGestureRecognizer.h"

#include "foundation/RunLoop.h"

namespace ui {

namespace {
constexpr double kAllowableMovement = 10;
constexpr double kMaxTapInterval = 0.35;
}  // namespace

void TapGestureRecognizer::cancelTimer() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void TapGestureRecognizer::touchesBegan(const TouchSet&) {
    cancelTimer();
    // Fails at once when more fingers are down than required; fewer is allowed here.
    if (static_cast<int>(numberOfTouches()) > touchesRequired_) setState(State::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches) {
    if (anyMovedBeyond(touches, kAllowableMovement)) setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet&) {
    if (state() != State::Possible) return;
    if (numberOfTouches() > 0) return;  // wait for every finger of the tap
    ++taps_;
    if (taps_ >= tapsRequired_) {
        setState(Recognized);
        return;
    }
    // Weak capture: if the recognizer is freed before the timer fires, the timer does nothing.
    std::weak_ptr<TapGestureRecognizer> weak = weakSelf<TapGestureRecognizer>();
    timer_ = foundation::RunLoop::main().postAfter(kMaxTapInterval, [weak] {
        if (auto self = weak.lock()) {
            // Zeroed before reset so cancelTimer does not cancel a timer that has already fired.
            self->timer_ = 0;
            if (self->state() == State::Possible) {
                self->setState(State::Failed);
                self->reset();
            }
        }
    });
}

void TapGestureRecognizer::touchesCancelled(const TouchSet&) { setState(State::Failed); }

void TapGestureRecognizer::reset() {
    // A pending timer must not fail the next gesture.
    cancelTimer();
    taps_ = 0;
    GestureRecognizer::reset();
}

}  // namespace ui
