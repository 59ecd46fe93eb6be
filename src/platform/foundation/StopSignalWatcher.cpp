#include "foundation/StopSignalWatcher.h"

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <utility>

namespace foundation {

namespace {

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void StopSignalWatcher::blockStopSignals() {
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int StopSignalWatcher::waitForStopSignal() {
    const sigset_t set = stopSignals();
    int received = 0;
    while (sigwait(&set, &received) != 0) {
    }
    return received;
}

StopSignalWatcher::StopSignalWatcher(std::function<void(int)> onStop,
                                     std::optional<double> graceSeconds)
    : onStop_(std::move(onStop)), graceSeconds_(graceSeconds) {
    // The watcher starts with the signals blocked, whatever the caller's mask: the one that
    // wakes it as it goes must never take the default action of ending the process.
    const sigset_t set = stopSignals();
    sigset_t callers;
    pthread_sigmask(SIG_BLOCK, &set, &callers);
    thread_ = std::thread([this] { watch(); });
    pthread_sigmask(SIG_SETMASK, &callers, nullptr);
}

StopSignalWatcher::~StopSignalWatcher() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    closed_.notify_all();
    // Wakes a wait for a signal with one of its own, which the watcher, closing, takes for no
    // stop. Sent to the watcher's thread alone: every other thread has it blocked, and a
    // thread-directed signal stays with the thread it was sent to.
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
}

void StopSignalWatcher::watch() {
    const int received = waitForStopSignal();
    std::unique_lock<std::mutex> lock(mutex_);
    if (closing_) return;
    lock.unlock();
    if (onStop_) onStop_(received);
    if (!graceSeconds_) return;
    lock.lock();
    if (closed_.wait_for(lock, std::chrono::duration<double>(*graceSeconds_),
                         [this] { return closing_; }))
        return;
    std::_Exit(128 + received);
}

}  // namespace foundation
