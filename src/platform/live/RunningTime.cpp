/*
 * Sums the spells of a state on the main loop's clock: start() and stop() open and close a spell,
 * and total() adds any open one.
 */
#include "live/RunningTime.h"

#include "foundation/RunLoop.h"

namespace livevideo {

void RunningTime::start() {
    if (running_) return;
    running_ = true;
    startedAt_ = foundation::RunLoop::main().now();
}

void RunningTime::stop() {
    if (!running_) return;
    total_ += foundation::RunLoop::main().now() - startedAt_;
    running_ = false;
}

double RunningTime::total() const {
    // While running, the open spell counts up to now without being added to total_.
    return total_ + (running_ ? foundation::RunLoop::main().now() - startedAt_ : 0);
}

}  // namespace livevideo
