/*
 * Drains the loop, then passes time in thirds of a transition's length until none are pending or
 * the limit is spent. It drains once more for work queued by the last step.
 */
#include "automation/TransitionDriver.h"

#include "automation/Pace.h"
#include "foundation/RunLoop.h"
#include "ui/ViewController.h"

namespace automation {

using namespace ui;

int TransitionDriver::pending() { return ViewController::transitionsInFlight(); }

bool TransitionDriver::finishAll(double limitSeconds) {
    auto& loop = foundation::RunLoop::main();
    loop.runUntilIdle();
    const double step = ViewController::kTransitionDuration / 3;
    for (double spent = 0; pending() > 0 && spent < limitSeconds; spent += step) Pace::pass(step);
    loop.runUntilIdle();
    return pending() == 0;
}

}  // namespace automation
