/*
 * A one-way flag under a mutex: request() sets it once and wakes every waiter, and waits end at
 * their deadline or at the request.
 */
#include "live/StopSignal.h"

namespace livevideo {

void StopSignal::request() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second request keeps the first time, so requestedAt() marks when stopping began.
    if (requested_) return;
    requested_ = true;
    requestedAt_ = Clock::now();
    changed_.notify_all();
}

bool StopSignal::requested() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
}

StopSignal::Clock::time_point StopSignal::requestedAt() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestedAt_;
}

bool StopSignal::waitUntil(Clock::time_point deadline) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_until with a predicate returns the predicate's value and rides out spurious wakeups, so
    // negating it gives true only on a timeout.
    return !changed_.wait_until(lock, deadline, [&] { return requested_; });
}

bool StopSignal::waitFor(double seconds) const {
    const auto span = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    return waitUntil(Clock::now() + span);
}

}  // namespace livevideo
