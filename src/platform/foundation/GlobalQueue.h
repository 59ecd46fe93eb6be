#pragma once

#include <cstddef>
#include <functional>

namespace foundation {

// Background work: a small fixed pool of threads (2 to 4) shared by the whole
// process. Jobs run in no particular order relative to each other; a job
// hands its result back with RunLoop::main().post(...).
//
//   GlobalQueue::async([weak] {
//       auto frames = decode(bytes);
//       RunLoop::main().post([weak, frames] { if (auto v = weak.lock()) v->show(frames); });
//   });
//
// The workers live as long as the process. Each job runs through the exit
// gate (foundation::ExitGate): closing it, as main does before it returns,
// waits for the jobs under way, and a job that would start later does not run.
// So a job must not wait for the main loop.
//
// Tests switch on deterministic mode: jobs then wait in a list until drain()
// runs them, in order, on the calling thread.
class GlobalQueue {
public:
    static void async(std::function<void()> fn);

    // On: later jobs queue up for drain(). Off: queued jobs go to the pool.
    static void setDeterministic(bool on);
    static bool isDeterministic();
    // Runs queued jobs (including jobs they queue) on the caller until none
    // is left; returns how many ran. A job that keeps queueing itself is cut
    // off after a generous allowance.
    static size_t drain();
    // Jobs waiting for drain().
    static size_t pending();
};

}  // namespace foundation
