#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace livevideo {

// A worker's stop request: set once from the main loop, polled by the media library's
// interrupt callback and waited on between frames and before retries. Thread-safe.
class StopSignal {
public:
    using Clock = std::chrono::steady_clock;

    void request();
    bool requested() const;
    // When the stop was requested (only meaningful once requested()).
    Clock::time_point requestedAt() const;
    // Waits until `deadline` or a stop request; true when the deadline came first.
    bool waitUntil(Clock::time_point deadline) const;
    bool waitFor(double seconds) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool requested_ = false;
    Clock::time_point requestedAt_{};
};

}  // namespace livevideo
