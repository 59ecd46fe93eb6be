#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/RunLoopMode.h"

namespace foundation {

// Per-frame callback on the main run loop's clock: one tick every
// duration() * frameInterval() seconds (1/60 s by default) once added in a
// mode. Like a timer, the run loop holds an added link, and the link holds
// its closure, until invalidate(). Main thread only.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
    struct Token {};

public:
    static std::shared_ptr<DisplayLink> create(std::function<void(DisplayLink&)> fn);

    DisplayLink(Token, std::function<void(DisplayLink&)> fn);
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;
    ~DisplayLink();

    // Starts ticking in `mode`; the first tick comes one frame period later.
    // Adding again in another mode widens the link to Common; adding to the
    // same mode, or after invalidate(), does nothing.
    void add(RunLoopMode mode);
    void invalidate();
    bool isValid() const { return valid_.load(); }
    bool isAdded() const { return id_ != 0; }

    // Seconds per screen frame (1/60).
    double duration() const { return 1.0 / 60.0; }
    // Frames between ticks (at least 1); takes effect from the next tick.
    void setFrameInterval(int frames);
    int frameInterval() const { return frameInterval_; }
    // Clock time of the latest tick (0 before the first).
    double timestamp() const { return timestamp_; }

    // Runs the callback now, as a tick would (tests).
    void tick();

    // Links that exist right now (tests check for leaks with it).
    static int liveCount();

private:
    double period() const { return duration() * frameInterval_; }

    std::atomic<bool> valid_{true};
    uint64_t id_ = 0;
    RunLoopMode mode_ = RunLoopMode::Default;
    int frameInterval_ = 1;
    double timestamp_ = 0;
    std::shared_ptr<std::function<void(DisplayLink&)>> fn_;
};

}  // namespace foundation
