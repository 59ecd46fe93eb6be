#pragma once

#include <functional>

namespace livevideo {

// Counts the live-video worker threads that are still running. Workers are detached, so that
// stopping a player or publisher never waits for a stalled connection; whoever must know they
// are all gone (a test's teardown, a program about to exit) waits here.
class LiveWorkers {
public:
    // Held by a worker for as long as it runs.
    class Guard {
    public:
        Guard();
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };

    // Runs `work` on a new detached thread, counted from this call on.
    static void spawn(std::function<void()> work);

    static int running();
    // Waits (real time) until no worker runs; true when that happened.
    static bool waitUntilIdle(double realTimeoutSeconds);
};

}  // namespace livevideo
