#pragma once

namespace automation {

// Completes pending pushes, pops, presentations and dismissals by letting
// time pass (Pace: the virtual clock moves in tests, the loop runs in real
// time in the app). Non-animated ones complete on the next turn, animated
// ones 0.3 s later; one may start another.
class TransitionDriver {
public:
    // Returns false when transitions were still pending after `limitSeconds`.
    static bool finishAll(double limitSeconds = 10);
    // Pending transitions now.
    static int pending();
};

}  // namespace automation
