// The stop signals' watcher, each case in a fresh run of this program (threadsafe death tests):
// the signals must be blocked before any thread starts, and a grace period ends the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>

#include "foundation/StopSignalWatcher.h"

namespace {

using foundation::StopSignalWatcher;

class StopSignalWatcherTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StopSignalWatcherTest, ASignalRunsTheStopOnTheWatcherWhichIsJoinedAsItGoes) {
    EXPECT_EXIT(
        {
            StopSignalWatcher::blockStopSignals();
            std::promise<int> stopped;
            {
                const StopSignalWatcher watcher([&](int signal) { stopped.set_value(signal); },
                                                600.0);
                ::kill(::getpid(), SIGTERM);
                std::fprintf(stderr, "stopped by %d\n", stopped.get_future().get());
                // Going, it ends its grace period at once instead of ending the process.
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "stopped by 15");
}

TEST_F(StopSignalWatcherTest, AWatcherThatGoesWithoutASignalRunsNoStop) {
    EXPECT_EXIT(
        {
            StopSignalWatcher::blockStopSignals();
            {
                const StopSignalWatcher watcher([](int) { std::fprintf(stderr, "stopped\n"); },
                                                600.0);
            }
            std::fprintf(stderr, "gone\n");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^gone\n$");
}

TEST_F(StopSignalWatcherTest, AProgramStillRunningPastTheGraceEndsAsTheSignalWould) {
    EXPECT_EXIT(
        {
            StopSignalWatcher::blockStopSignals();
            const StopSignalWatcher watcher([](int) {}, 0.05);
            ::kill(::getpid(), SIGINT);
            // Something holds the main thread for good.
            for (;;) ::pause();
        },
        testing::ExitedWithCode(128 + SIGINT), "");
}

}  // namespace
