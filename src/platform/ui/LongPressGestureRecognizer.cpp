/*
 * Recognises a press held for minimumPressDuration_ without moving beyond allowableMovement_. A
 * touch in Possible posts a timer on the main run loop; if it fires while Possible with touches
 * still down, the state goes to Began. After that, movement reports Changed, lifting the last
 * finger Ended and cancellation Cancelled; moving too far or lifting before the timer fires Fails
 * it. timer_ doubles as the pending flag, 0 meaning none, so reset and every exit path cancel it.
 */
#include "ui/LongPressGestureRecognizer.h"

#include "foundation/RunLoop.h"

namespace ui {

void LongPressGestureRecognizer::cancelTimer() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&) {
    // A later finger during the wait does not restart the timer.
    if (state() != State::Possible || timer_) return;
    // The task holds the recogniser weakly, so it does nothing once the recogniser is gone.
    std::weak_ptr<LongPressGestureRecognizer> weak = weakSelf<LongPressGestureRecognizer>();
    timer_ = foundation::RunLoop::main().postAfter(minimumPressDuration_, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared first so a later cancelTimer does not cancel a task that has already run.
        self->timer_ = 0;
        if (self->state() == State::Possible && self->numberOfTouches() > 0) self->setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches) {
    if (state() == State::Possible) {
        if (anyMovedBeyond(touches, allowableMovement_)) {
            cancelTimer();
            setState(State::Failed);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&) {
    // Only the lift of the last finger ends or fails the press.
    if (numberOfTouches() > 0) return;
    cancelTimer();
    if (state() == State::Possible) {
        setState(State::Failed);
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    }
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet&) {
    cancelTimer();
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Cancelled);
    } else if (state() == State::Possible) {
        setState(State::Failed);
    }
}

void LongPressGestureRecognizer::reset() {
    cancelTimer();
    GestureRecognizer::reset();
}

}  // namespace ui
