// The live-video workers' registry: waiting for the workers covers their threads' own ends, since
// a program exits as soon as the wait has returned.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "live/LiveWorkers.h"

namespace {

using livevideo::LiveWorkers;

constexpr double kWait = 10.0;

// Shared with a worker's thread-local object, which is destroyed as its thread ends, after its work
// has returned: the end is held until the test is about to wait for the workers.
struct Ends {
    std::mutex mutex;
    std::condition_variable changed;
    bool waiting = false;
    int ended = 0;

    struct End {
        std::shared_ptr<Ends> ends;
        ~End() {
            if (!ends) return;
            std::unique_lock<std::mutex> lock(ends->mutex);
            ends->changed.wait_for(lock, std::chrono::duration<double>(kWait),
                                   [&] { return ends->waiting; });
            ++ends->ended;
        }
    };
};

TEST(LiveWorkersTest, WaitingUntilIdleCoversTheWorkersThreadToItsEnd) {
    auto ends = std::make_shared<Ends>();
    LiveWorkers::spawn([ends] {
        thread_local Ends::End end;
        end.ends = ends;
    });
    // Its work has returned; its thread is still ending.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWait);
    while (LiveWorkers::running() != 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the work never returned";
        std::this_thread::yield();
    }
    {
        std::lock_guard<std::mutex> lock(ends->mutex);
        ends->waiting = true;
    }
    ends->changed.notify_all();
    ASSERT_TRUE(LiveWorkers::waitUntilIdle(kWait));
    std::lock_guard<std::mutex> lock(ends->mutex);
    EXPECT_EQ(ends->ended, 1) << "the wait returned while the worker's thread was still ending";
}

}  // namespace
