/*
 * Runs queued jobs on one lazily started thread; mutex_ guards the queue, busy_ and the counters,
 * and changed_ wakes both the thread and every waiter.
 */
#include "im/StoreWriter.h"

#include <utility>

namespace im {

StoreWriter::~StoreWriter() { stop(); }

void StoreWriter::submit(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        // Starts the thread on the first job, and again after stop() has joined and reset it.
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { run(); });
        }
    }
    changed_.notify_all();
}

void StoreWriter::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ matters too: a running job has already left the queue.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void StoreWriter::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) return;
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    thread_ = std::thread();
}

std::uint64_t StoreWriter::jobsRun() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobsRun_;
}

void StoreWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        if (jobs_.empty()) return;  // stopping, and every job has run
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Runs the job unlocked so submit() and waitIdle() are not held up by it.
        lock.unlock();
        job();
        // Destroys the job's captures before the job counts as done.
        job = nullptr;
        lock.lock();
        busy_ = false;
        ++jobsRun_;
        changed_.notify_all();
    }
}

}  // namespace im
