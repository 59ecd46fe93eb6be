#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/RunLoopMode.h"

namespace foundation {

// A one-shot or repeating timer on the main run loop.
//
// Ownership: while a timer is valid the run loop holds it, and it holds its
// closure, so whatever the closure captures (its "target") stays alive until
// the timer is invalidated, even when nobody else refers to the timer. The
// owner of a timer invalidates it on teardown. A one-shot timer invalidates
// itself after it fires. invalidate() releases the closure at once (after
// the current call when invoked from inside it).
//
// Intervals below 0.0001 s are raised to 0.0001 s. A repeating timer fires on
// the grid start + k * interval; ticks missed while the loop was busy,
// stalled or tracking (Default mode) are skipped: it fires once when it can,
// then goes back on the grid. Main thread only.
class Timer : public std::enable_shared_from_this<Timer> {
    struct Token {};

public:
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats,
                                            std::function<void(Timer&)> fn,
                                            RunLoopMode mode = RunLoopMode::Default);

    Timer(Token, double interval, bool repeats, RunLoopMode mode, std::function<void(Timer&)> fn);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    // Runs the closure now, off schedule (a repeating timer keeps its grid;
    // a one-shot timer is invalidated afterwards). Does nothing once invalid.
    void fire();
    void invalidate();
    bool isValid() const { return valid_.load(); }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    RunLoopMode mode() const { return mode_; }

    // Timers alive now: a valid timer, held by the run loop, counts whether or not anyone
    // else refers to it (leak loops).
    static int liveCount();

private:
    double interval_;
    bool repeats_;
    RunLoopMode mode_;
    std::atomic<bool> valid_{true};
    uint64_t id_ = 0;
    std::shared_ptr<std::function<void(Timer&)>> fn_;
};

}  // namespace foundation
