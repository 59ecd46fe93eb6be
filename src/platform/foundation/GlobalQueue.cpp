#include "foundation/GlobalQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/ExitGate.h"
#include "foundation/Log.h"

namespace foundation {

namespace {

constexpr size_t kDrainAllowance = 100000;

struct Pool {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> jobs;  // for the worker threads
    std::deque<std::function<void()>> held;  // deterministic mode
    bool deterministic = false;
    bool started = false;

    void startLocked() {
        if (started) return;
        started = true;
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
        for (unsigned i = 0; i < n; ++i) std::thread([this] { work(); }).detach();
    }

    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                cv.wait(lock, [this] { return !jobs.empty(); });
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // The workers never end, so no clean-up of theirs meets the process's exit; a job
            // may still be under way then, and goes through the exit gate: main's close waits
            // for it, and a later one does not run among destroyed static objects.
            ExitGate::run(job);
        }
    }
};

// Never destroyed: detached workers may still be running at exit.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

}  // namespace

void GlobalQueue::async(std::function<void()> fn) {
    if (!fn) return;
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.deterministic) {
            p.held.push_back(std::move(fn));
            return;
        }
        p.startLocked();
        p.jobs.push_back(std::move(fn));
    }
    p.cv.notify_one();
}

void GlobalQueue::setDeterministic(bool on) {
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.deterministic = on;
        if (on || p.held.empty()) return;
        p.startLocked();
        for (auto& job : p.held) p.jobs.push_back(std::move(job));
        p.held.clear();
    }
    p.cv.notify_all();
}

bool GlobalQueue::isDeterministic() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.deterministic;
}

size_t GlobalQueue::drain() {
    Pool& p = pool();
    size_t ran = 0;
    size_t budget;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        budget = p.held.size() + kDrainAllowance;
    }
    for (;; ++ran) {
        std::function<void()> job;
        {
            std::lock_guard<std::mutex> lock(p.mutex);
            if (p.held.empty()) break;
            if (ran == budget) {
                Log::write(__FILE__, __LINE__,
                           "GlobalQueue::drain gave up: a job keeps queueing itself",
                           Log::Level::Warning);
                break;
            }
            job = std::move(p.held.front());
            p.held.pop_front();
        }
        job();
    }
    return ran;
}

size_t GlobalQueue::pending() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.held.size();
}

}  // namespace foundation
