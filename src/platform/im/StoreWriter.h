#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace im {

// The thread that writes received deliveries into the open store, so a busy room's transaction
// per delivery is not the main loop's. Jobs run one at a time, in the order they were given.
// The thread starts with the first job and is joined by stop() or the destructor, which first
// run every job given. waitIdle() blocks until every job given has run: the client calls it
// before it reads, writes, replaces or closes the store on the main loop, so the store is never
// used by two threads at once and every read sees what was delivered before it.
class StoreWriter {
public:
    StoreWriter() = default;
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void submit(std::function<void()> job);
    void waitIdle();
    void stop();
    // Jobs run so far, all on the writer's own thread.
    std::uint64_t jobsRun() const;

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    std::uint64_t jobsRun_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace im
