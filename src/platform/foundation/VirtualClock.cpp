/*
 * Implements a test clock whose monotonic and wall readings are two atomics, changed only by
 * explicit calls. setNow and advanceBy move both readings by the same amount, while setWallNow
 * moves wall time alone.
 */
#include "foundation/VirtualClock.h"

namespace foundation {

VirtualClock::VirtualClock(double start, double wallStart) : now_(start), wall_(wallStart) {}

double VirtualClock::now() const {
    return now_.load(std::memory_order_acquire);
}

double VirtualClock::wallNow() const {
    return wall_.load(std::memory_order_acquire);
}

void VirtualClock::setNow(double t) {
    // The exchange returns the previous reading, so wall time moves by exactly the step taken.
    // Example: now 10, setNow(25) adds 15 to wall time; setNow(5) would take 5 away.
    const double old = now_.exchange(t, std::memory_order_acq_rel);
    wall_.fetch_add(t - old, std::memory_order_acq_rel);
}

void VirtualClock::advanceBy(double dt) {
    now_.fetch_add(dt, std::memory_order_acq_rel);
    wall_.fetch_add(dt, std::memory_order_acq_rel);
}

void VirtualClock::setWallNow(double epochSeconds) {
    wall_.store(epochSeconds, std::memory_order_release);
}

}  // namespace foundation
