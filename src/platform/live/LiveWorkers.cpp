#include "live/LiveWorkers.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace livevideo {

namespace {

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
};

// Never destroyed: a worker may still leave while the process exits.
Registry& registry() {
    static Registry* instance = new Registry;
    return *instance;
}

}  // namespace

LiveWorkers::Guard::Guard() {
    std::lock_guard<std::mutex> lock(registry().mutex);
    ++registry().running;
}

LiveWorkers::Guard::~Guard() {
    std::lock_guard<std::mutex> lock(registry().mutex);
    --registry().running;
    registry().changed.notify_all();
}

void LiveWorkers::spawn(std::function<void()> work) {
    auto guard = std::make_unique<Guard>();
    std::thread([guard = std::move(guard), work = std::move(work)] { work(); }).detach();
}

int LiveWorkers::running() {
    std::lock_guard<std::mutex> lock(registry().mutex);
    return registry().running;
}

bool LiveWorkers::waitUntilIdle(double realTimeoutSeconds) {
    std::unique_lock<std::mutex> lock(registry().mutex);
    return registry().changed.wait_for(lock, std::chrono::duration<double>(realTimeoutSeconds),
                                       [] { return registry().running == 0; });
}

}  // namespace livevideo
