#include "support/MainLoopFixture.h"

#include "foundation/Log.h"

namespace qvtest {

namespace {
// The level a test found, put back after it. Fixtures never nest, so one slot does.
foundation::Log::Level levelBeforeTest = foundation::Log::Level::Info;
}  // namespace

void MainLoopTest::SetUp() {
    // Tests see every debug line (the app's own default is info); the level found is put back
    // after, for whatever runs next in the same process (a benchmark, say).
    levelBeforeTest = foundation::Log::level();
    foundation::Log::setLevel(foundation::Log::Level::Debug);
    clock_ = std::make_shared<foundation::VirtualClock>();
    foundation::RunLoop::resetMain(clock_);
}

void MainLoopTest::TearDown() {
    // Drop what the test left scheduled while the fixture is still alive, so
    // closures capturing it never run or die in a later test.
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    foundation::Log::setLevel(levelBeforeTest);
}

foundation::RunLoop& MainLoopTest::loop() {
    return foundation::RunLoop::main();
}

foundation::VirtualClock& MainLoopTest::clock() {
    return *clock_;
}

void MainLoopTest::advance(double dt) {
    loop().advance(dt);
}

void MainLoopTest::runUntilIdle() {
    loop().runUntilIdle();
}

void MainLoopTest::stall(double dt) {
    clock_->advanceBy(dt);
}

}  // namespace qvtest
