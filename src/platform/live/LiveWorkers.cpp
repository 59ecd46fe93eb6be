#include "live/LiveWorkers.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/EndingThreads.h"

namespace livevideo {

namespace {

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;  // workers whose work has not returned
    foundation::EndingThreads threads;
};

// Never destroyed: a worker may still leave while the process exits.
Registry& registry() {
    static Registry* instance = new Registry;
    return *instance;
}

void join(std::vector<std::thread>& over) {
    for (auto& thread : over) thread.join();
}

}  // namespace

void LiveWorkers::spawn(std::function<void()> work) {
    Registry& r = registry();
    std::vector<std::thread> over;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        over = r.threads.takeEnded();
        // Made under the mutex, which the worker takes last: it is kept, and counted, before it
        // can end. Counted only once made: a thread that cannot be made (a process limit) throws
        // to the caller and leaves no worker to wait for.
        r.threads.add(std::thread([work = std::move(work)]() mutable {
            work();
            work = nullptr;  // what the work holds (its session) goes with it
            Registry& r = registry();
            std::lock_guard<std::mutex> lock(r.mutex);
            --r.running;
            r.threads.ended(std::this_thread::get_id());
            r.changed.notify_all();
        }));
        ++r.running;
    }
    // Their work has returned: joining waits only for the rest of their end, never for a
    // stalled connection.
    join(over);
}

int LiveWorkers::running() {
    std::lock_guard<std::mutex> lock(registry().mutex);
    return registry().running;
}

bool LiveWorkers::waitUntilIdle(double realTimeoutSeconds) {
    Registry& r = registry();
    std::vector<std::thread> over;
    {
        std::unique_lock<std::mutex> lock(r.mutex);
        if (!r.changed.wait_for(lock, std::chrono::duration<double>(realTimeoutSeconds),
                                [&] { return r.running == 0; }))
            return false;
        over = r.threads.takeEnded();
    }
    join(over);
    return true;
}

}  // namespace livevideo
