#pragma once

#include <memory>
#include <utility>

#include "live/StopSignal.h"

namespace livevideo {

// One session of media work on its own detached thread (see LiveWorkers): the thread keeps the
// session alive until run() returns; stop() only asks, so it never waits for a stalled
// connection.
class WorkerSession : public std::enable_shared_from_this<WorkerSession> {
public:
    virtual ~WorkerSession() = default;
    void stop() { stop_.request(); }

    // Makes a session of type T from `args` and starts its run() on a new worker thread. A
    // session type declares WorkerSession its friend and keeps its constructor private, so it
    // exists only running.
    template <typename T, typename... Args>
    static std::shared_ptr<T> launchNew(Args&&... args) {
        std::shared_ptr<T> session(new T(std::forward<Args>(args)...));
        session->launch();
        return session;
    }

protected:
    // Starts run() on a new worker thread.
    void launch();
    virtual void run() = 0;

    StopSignal stop_;
};

}  // namespace livevideo
