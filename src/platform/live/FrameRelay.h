#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "image/Bitmap.h"

namespace livevideo {

// Hands decoded frames from a worker thread to the main loop, newest first: one slot, so a
// frame the main loop has not taken yet is replaced (and counted as dropped) by the next one.
// However slow the main loop is, at most one frame waits and at most one hand-over post is
// outstanding: put() answers true only when the caller must post a hand-over, and the slot
// stays "posted" until take() empties it.
//
// Every frame carries the session it belongs to, so frames of a stopped session are dropped
// on the main loop. Thread-safe.
class FrameRelay {
public:
    struct Frame {
        std::uint64_t session = 0;
        image::Bitmap bitmap;
    };
    struct Stats {
        std::uint64_t decoded = 0;    // frames put
        std::uint64_t shown = 0;      // frames taken and shown
        std::uint64_t dropped = 0;    // frames replaced before the main loop took them
        double mainLoopSeconds = 0;   // main-loop time spent showing frames
    };

    // Stores the frame; true when no hand-over is outstanding and the caller must post one.
    bool put(std::uint64_t session, image::Bitmap bitmap);
    // Main loop: the waiting frame, if any; clears the outstanding hand-over.
    std::optional<Frame> take();
    // Main loop: records a frame that was shown and the time that took.
    void didShow(double seconds);
    // Frames waiting now (0 or 1).
    int pending() const;

    Stats stats() const;
    // Waits (real time) until at least `count` frames were put; true when that happened.
    bool waitForDecoded(std::uint64_t count, double realTimeoutSeconds) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::optional<Frame> slot_;
    bool posted_ = false;
    Stats stats_;
};

}  // namespace livevideo
