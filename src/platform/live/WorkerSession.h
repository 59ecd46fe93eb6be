#pragma once

#include <memory>

#include "live/StopSignal.h"

namespace livevideo {

// One session of media work on its own detached thread (see LiveWorkers): the thread keeps the
// session alive until run() returns; stop() only asks, so it never waits for a stalled
// connection.
class WorkerSession : public std::enable_shared_from_this<WorkerSession> {
public:
    virtual ~WorkerSession() = default;
    void stop() { stop_.request(); }

protected:
    // Starts run() on a new worker thread.
    void launch();
    virtual void run() = 0;

    StopSignal stop_;
};

}  // namespace livevideo
