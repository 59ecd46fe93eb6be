#pragma once

#include "support/UiTest.h"

namespace qvtest {

// Fixture for code that hands work to foundation::GlobalQueue and takes the
// result back on the main loop. The queue runs deterministically: its jobs
// wait until the test moves time or runs the loop, and then run on the test
// thread, so nothing depends on thread timing or machine speed.
//
// advance(dt) and runUntilIdle() hide the base versions: besides the main
// loop they run queued jobs until neither has work left. While time moves,
// that happens at least every 10 ms of virtual time, so background work takes
// at most that long on the virtual clock. settle() is the same at the
// current time. Jobs still queued at the end of the test are run at teardown,
// before the main loop drops what they post.
class BackgroundWorkTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void advance(double dt);
    void runUntilIdle() { settle(); }
    void settle();
};

}  // namespace qvtest

using qvtest::BackgroundWorkTest;
