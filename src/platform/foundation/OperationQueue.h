#pragma once

#include <cstddef>
#include <memory>

#include "foundation/Operation.h"

namespace foundation {

// A serial lane on the main loop: operations start one at a time in the
// order they were added; each starts on a later turn than the add, or than
// the finish of the one before it. No threads are involved.
//
// cancelAll(): waiting operations are cancelled and finished at once without
// executing; the current one is only marked cancelled and keeps the lane
// until it calls finish(). An operation cancelled on its own while waiting
// is finished without executing when its turn comes.
//
// Destroying the queue drops the waiting operations; the current one may
// still finish later, which then has no effect on the (gone) lane.
// Main thread only.
class OperationQueue {
public:
    OperationQueue();
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // Ignores null, started, finished or already queued operations.
    void add(std::shared_ptr<Operation> op);
    void cancelAll();
    // One operation: when it waits in this lane it is cancelled, taken out and finished at once
    // without executing (so a lane that drops what waits holds nothing of it); the current one
    // is only marked cancelled, as cancelAll does. Anything else is ignored.
    void cancel(const std::shared_ptr<Operation>& op);

    // Waiting operations plus the current one.
    size_t operationCount() const;
    std::shared_ptr<Operation> current() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace foundation
