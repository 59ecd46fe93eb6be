/*
 * Picks how time passes from the main loop's clock: a VirtualClock is advanced directly, any other
 * clock runs the loop for real seconds. A process-wide atomic flag ends real-time passes early and
 * skips later ones until it is reset.
 */
#include "automation/Pace.h"

#include <algorithm>
#include <atomic>

#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"

namespace automation {

namespace {
std::atomic<bool> interrupted{false};
}  // namespace

bool Pace::isVirtual() {
    return dynamic_cast<foundation::VirtualClock*>(&foundation::RunLoop::main().clock());
}

void Pace::pass(double seconds) {
    auto& loop = foundation::RunLoop::main();
    if (isVirtual()) {
        loop.advance(seconds);
    } else if (!isInterrupted()) {
        // Ends at the flag or after the time; a negative time counts as zero. The virtual branch
        // ignores the flag.
        loop.runUntil([] { return isInterrupted(); }, std::max(0.0, seconds));
    }
}

void Pace::interrupt() {
    interrupted.store(true);
}

bool Pace::isInterrupted() {
    return interrupted.load();
}

void Pace::resetInterruption() {
    interrupted.store(false);
}

}  // namespace automation
