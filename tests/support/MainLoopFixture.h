#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "support/QvTest.h"

namespace qvtest {

// Base fixture for anything that touches the main run loop. Each test starts
// on a fresh main loop driven by its own VirtualClock (time 0, wall time
// 2026-01-01 00:00 UTC) with the test thread as the main thread and the log
// at debug level; pending work is thrown away again after the test.
//
//   class BannerTest : public MainLoopTest {};
//   TEST_F(BannerTest, HidesAfterFourSeconds) { ...; advance(4.0); ... }
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    foundation::RunLoop& loop();
    foundation::VirtualClock& clock();

    // Fires everything due over the next dt seconds, in time order.
    void advance(double dt);
    // Runs posts and whatever is due now until nothing is ready.
    void runUntilIdle();
    // Moves the clock without running the loop, as when the app is stalled
    // in the background; the next runUntilIdle() sees what became due.
    void stall(double dt);

private:
    std::shared_ptr<foundation::VirtualClock> clock_;
};

}  // namespace qvtest

using qvtest::MainLoopTest;
