#pragma once

#include "support/QvTest.h"

namespace qvtest {

// Completes pending pushes, pops, presentations and dismissals by moving the
// main loop's virtual clock forward (non-animated ones complete on the next
// turn, animated ones 0.3 s later; one may start another).
class TransitionDriver {
public:
    // Returns false when transitions were still pending after `limitSeconds`
    // of virtual time.
    static bool finishAll(double limitSeconds = 10);
    // Pending transitions now.
    static int pending();
};

}  // namespace qvtest
