/*
 * Runs operations one at a time on the main run loop. add() appends to the shared State's waiting
 * deque, and scheduleNext() posts one start task when nothing is current. startNext() pops
 * operations, finishing cancelled ones without executing them. It makes the first live one current
 * and hooks its onFinished_ to clear current and schedule the next. The posted tasks and hooks
 * capture State weakly, so they do nothing once the queue is gone.
 */
#include "foundation/OperationQueue.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "foundation/RunLoop.h"

namespace foundation {

struct OperationQueue::State : std::enable_shared_from_this<OperationQueue::State> {
    std::deque<std::shared_ptr<Operation>> waiting;
    std::shared_ptr<Operation> current;
    bool startPosted = false;

    void scheduleNext() {
        if (current || startPosted || waiting.empty()) return;
        // At most one start task is pending: adding three operations in a row posts a single task.
        startPosted = true;
        RunLoop::main().post([weak = weak_from_this()] {
            if (auto s = weak.lock()) {
                s->startPosted = false;
                s->startNext();
            }
        });
    }

    void startNext() {
        while (!current && !waiting.empty()) {
            auto op = std::move(waiting.front());
            waiting.pop_front();
            if (op->isCancelled() || op->isFinished()) {
                op->start();  // a cancelled one finishes without executing
                continue;
            }
            current = op;
            // The hook holds the raw pointer, not a shared_ptr, so it does not keep the operation
            // alive; it clears the slot only if that operation is still current.
            op->onFinished_ = [weak = weak_from_this(), raw = op.get()] {
                auto s = weak.lock();
                if (!s || s->current.get() != raw) return;
                s->current.reset();
                s->scheduleNext();
            };
            op->start();
            return;  // even when it finished at once, the next one waits for a later turn
        }
    }
};

OperationQueue::OperationQueue() : state_(std::make_shared<State>()) {}

OperationQueue::~OperationQueue() = default;

void OperationQueue::add(std::shared_ptr<Operation> op) {
    QV_ASSERT_MAIN();
    // queued_ is never cleared, so an operation can be added once only; running or finished ones
    // are ignored.
    if (!op || op->queued_ || op->isExecuting() || op->isFinished()) return;
    op->queued_ = true;
    state_->waiting.push_back(std::move(op));
    state_->scheduleNext();
}

void OperationQueue::cancelAll() {
    QV_ASSERT_MAIN();
    auto waiting = std::move(state_->waiting);
    state_->waiting.clear();
    // The current operation is only flagged and decides itself when to finish.
    if (state_->current) state_->current->cancel();
    for (auto& op : waiting) {
        op->cancel();
        op->start();  // finishes without executing
    }
}

void OperationQueue::cancel(const std::shared_ptr<Operation>& op) {
    QV_ASSERT_MAIN();
    if (!op) return;
    if (state_->current == op) {
        op->cancel();
        return;
    }
    auto& waiting = state_->waiting;
    auto it = std::find(waiting.begin(), waiting.end(), op);
    if (it == waiting.end()) return;
    auto taken = std::move(*it);
    waiting.erase(it);
    taken->cancel();
    taken->start();  // finishes without executing
}

size_t OperationQueue::operationCount() const {
    return state_->waiting.size() + (state_->current ? 1 : 0);
}

std::shared_ptr<Operation> OperationQueue::current() const {
    return state_->current;
}

}  // namespace foundation
