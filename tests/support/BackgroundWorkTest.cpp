/*
 * Runs GlobalQueue deterministically on the test thread for each test, and drains any leftover
 * jobs at teardown.
 */
#include "support/BackgroundWorkTest.h"

#include <algorithm>

#include "foundation/GlobalQueue.h"
#include "foundation/RunLoop.h"

namespace qvtest {

namespace {
constexpr double kSlice = 0.01;
}  // namespace

void BackgroundWorkTest::SetUp() {
    UiTest::SetUp();
    foundation::GlobalQueue::setDeterministic(true);
}

void BackgroundWorkTest::TearDown() {
    foundation::GlobalQueue::drain();
    foundation::GlobalQueue::setDeterministic(false);
    UiTest::TearDown();
}

void BackgroundWorkTest::settle() {
    // Main-loop work can queue more jobs, and those jobs can post back to the loop, so both are
    // run until a drain runs nothing.
    do {
        loop().runUntilIdle();
    } while (foundation::GlobalQueue::drain() > 0);
}

void BackgroundWorkTest::advance(double dt) {
    settle();
    const double end = loop().now() + dt;
    // Time moves in steps of at most kSlice, with a settle after each. left is recomputed from end
    // to stop drift: for dt 0.025 the steps are 0.01, 0.01 and 0.005.
    for (double left = dt; left > 1e-9; left = end - loop().now()) {
        loop().advance(std::min(kSlice, left));
        settle();
    }
}

}  // namespace qvtest
