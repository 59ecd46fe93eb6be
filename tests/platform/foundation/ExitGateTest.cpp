/*
 * Tests ExitGate, which runs work only while open. run() reports whether the work ran, close() can
 * be repeated, and close() waits for work already inside. The closed state is shared by every
 * test, so TearDown reopens it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "foundation/ExitGate.h"

namespace {

using foundation::ExitGate;

class ExitGateTest : public ::testing::Test {
protected:
    void TearDown() override { ExitGate::reopenForTesting(); }
};

TEST_F(ExitGateTest, WorksPassUntilTheGateClosesAndNoneAfterwards) {
    int ran = 0;
    EXPECT_TRUE(ExitGate::run([&] { ++ran; }));
    EXPECT_TRUE(ExitGate::run([&] { ++ran; }));
    EXPECT_EQ(ran, 2);

    ExitGate::close();
    ExitGate::close();  // idempotent
    EXPECT_TRUE(ExitGate::isClosed());
    EXPECT_FALSE(ExitGate::run([&] { ++ran; }));
    EXPECT_EQ(ran, 2);
}

// The worker is held inside run() by the release promise while a second thread calls close(). If
// close() returned before the work finished, doneWhenClosed would read false.
TEST_F(ExitGateTest, ClosingWaitsForTheWorkInside) {
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<bool> workDone{false};
    std::thread worker([&] {
        ExitGate::run([&] {
            entered.set_value();
            release.get_future().wait();
            workDone = true;
        });
    });
    entered.get_future().wait();

    std::atomic<bool> doneWhenClosed{false};
    std::thread closer([&] {
        ExitGate::close();
        doneWhenClosed = workDone.load();
    });
    release.set_value();
    closer.join();
    worker.join();
    EXPECT_TRUE(doneWhenClosed.load()) << "close() returned while a work was still inside";
    EXPECT_FALSE(ExitGate::run([] {}));
}

}  // namespace
