/*
 * Puts the main run loop on a virtual clock, makes background jobs deterministic and discards log
 * lines, then drives loop and queue until nothing is pending.
 */
#include "FuzzLoop.h"

#include <memory>
#include <string>

#include "foundation/GlobalQueue.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"

namespace fuzzloop {

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    foundation::GlobalQueue::setDeterministic(true);
    // Every line is still built and scrubbed; it just goes nowhere.
    foundation::Log::setCapture([](const std::string&) {});
}

void settle(double seconds) {
    auto& loop = foundation::RunLoop::main();
    // Loops because running the loop can queue more background jobs.
    do {
        foundation::GlobalQueue::drain();
        loop.runUntilIdle();
    } while (foundation::GlobalQueue::pending() > 0);
    if (seconds > 0) {
        loop.advance(seconds);
        // Runs what advancing made due, without advancing further.
        settle();
    }
}

}  // namespace fuzzloop
