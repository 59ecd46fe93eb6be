#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace foundation {

// The stop signals (SIGINT, SIGTERM) of a program whose main loop they end: a thread of its own
// waits for them and runs `onStop(signal)` there (post to the main loop, or stop it; nothing that
// waits for it). With a grace period, a program still running that long after the signal
// (something holds its main thread) ends as the signal would have ended it, with status 128 + the
// signal's number.
//
// The watcher is woken and joined when it goes (a grace period under way ends there), so it never
// outlives main: keep it in main, from before the main loop runs until main returns.
//
//   foundation::StopSignalWatcher::blockStopSignals();  // first, before any thread starts
//   foundation::StopSignalWatcher watcher([](int) { foundation::RunLoop::main().stop(); });
class StopSignalWatcher {
public:
    // Blocks the stop signals in the calling thread and so in every thread it starts from then
    // on, so that only the watcher receives them: call before any thread starts.
    static void blockStopSignals();
    // Waits on the calling thread, which has them blocked, for a stop signal, and returns it: a
    // program whose main thread has nothing else to do waits here rather than on a watcher.
    static int waitForStopSignal();

    explicit StopSignalWatcher(std::function<void(int signal)> onStop,
                               std::optional<double> graceSeconds = std::nullopt);
    ~StopSignalWatcher();

    StopSignalWatcher(const StopSignalWatcher&) = delete;
    StopSignalWatcher& operator=(const StopSignalWatcher&) = delete;

private:
    void watch();

    std::function<void(int)> onStop_;
    std::optional<double> graceSeconds_;
    std::mutex mutex_;
    std::condition_variable closed_;
    bool closing_ = false;
    std::thread thread_;
};

}  // namespace foundation
