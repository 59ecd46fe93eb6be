#pragma once

#include <functional>

namespace livevideo {

// The live-video worker threads. Stopping a player or publisher only asks its worker to end,
// so that it never waits for a stalled connection; whoever must know they are all gone (a test's
// teardown, a program about to exit) waits here. Each thread is joined, by the next spawn once
// its work has returned or by waitUntilIdle(), so that none is still ending (its thread-local
// clean-up running) once waitUntilIdle() has said so, or the process exits after it.
class LiveWorkers {
public:
    // Runs `work` on a new worker thread, counted from this call on.
    static void spawn(std::function<void()> work);

    // Workers whose work has not returned.
    static int running();
    // Waits (real time) until no worker runs, then until each has ended; true when that
    // happened in time (the wait for the ends is not bounded: their work has returned).
    static bool waitUntilIdle(double realTimeoutSeconds);
};

}  // namespace livevideo
