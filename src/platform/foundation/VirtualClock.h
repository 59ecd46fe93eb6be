#pragma once

#include <atomic>

#include "foundation/Clock.h"

namespace foundation {

// A clock that only moves when told to. Tests install one with
// RunLoop::resetMain; RunLoop::advance() moves it from deadline to deadline.
// Monotonic time starts at 0; wall time starts at 2026-01-01 00:00:00 UTC.
// Every move of monotonic time moves wall time by the same amount, so a
// "stall" (advanceBy without running the loop) shows up in both.
// Reads and writes are atomic; moves are meant to come from the main thread.
class VirtualClock : public Clock {
public:
    static constexpr double kDefaultWallStart = 1767225600.0;  // 2026-01-01 00:00:00 UTC

    explicit VirtualClock(double start = 0.0, double wallStart = kDefaultWallStart);

    double now() const override;
    double wallNow() const override;

    // Sets monotonic time to t; wall time moves by (t - now()).
    void setNow(double t);
    // Moves both monotonic and wall time forward by dt.
    void advanceBy(double dt);
    // Sets wall time only (seconds since the Unix epoch).
    void setWallNow(double epochSeconds);

private:
    std::atomic<double> now_;
    std::atomic<double> wall_;
};

}  // namespace foundation
