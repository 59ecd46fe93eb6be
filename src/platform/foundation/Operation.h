#pragma once

#include <functional>
#include <memory>

namespace foundation {

// A unit of work for an OperationQueue (a serial lane on the main loop).
//
// States: ready -> executing -> finished, with an independent cancelled flag.
//  - start(): called by the queue (or by hand). A cancelled operation goes
//    straight to finished without executing; otherwise it becomes executing
//    and execute() runs.
//  - execute(): the subclass's work. It may finish at once or later (after an
//    animation, say) by calling finish(); until then the lane stays busy.
//  - cancel(): only sets the flag. An operation that is already executing
//    decides itself when to finish (it may poll isCancelled()); one that has
//    not started will finish without executing.
// Always held by shared_ptr. Main thread only.
//
//   auto op = Operation::make([](Operation& self) { animate(..., [&self] { self.finish(); }); });
//   lane.add(op);
class Operation : public std::enable_shared_from_this<Operation> {
public:
    // An operation whose work is `body`; the body calls finish() when done.
    static std::shared_ptr<Operation> make(std::function<void(Operation&)> body);

    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    virtual ~Operation();

    void start();
    void finish();
    void cancel();

    bool isExecuting() const { return executing_; }
    bool isFinished() const { return finished_; }
    bool isCancelled() const { return cancelled_; }

protected:
    Operation();
    virtual void execute() = 0;

private:
    friend class OperationQueue;

    bool executing_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
    bool queued_ = false;
    std::function<void()> onFinished_;  // set by the queue
};

}  // namespace foundation
