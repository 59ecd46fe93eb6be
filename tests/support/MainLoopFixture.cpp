#include "support/MainLoopFixture.h"

#include "foundation/Log.h"

namespace qvtest {

void MainLoopTest::SetUp() {
    // Tests see every debug line (the app's own default is info).
    foundation::Log::setLevel(foundation::Log::Level::Debug);
    clock_ = std::make_shared<foundation::VirtualClock>();
    foundation::RunLoop::resetMain(clock_);
}

void MainLoopTest::TearDown() {
    // Drop what the test left scheduled while the fixture is still alive, so
    // closures capturing it never run or die in a later test.
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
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
