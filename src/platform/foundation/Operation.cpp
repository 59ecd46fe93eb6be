/*
 * Implements the operation state flags and the closure-backed subclass behind Operation::make.
 * start() and finish() move the executing and finished flags, and finish() fires the queue's
 * one-shot onFinished_ hook.
 */
#include "foundation/Operation.h"

#include <utility>

#include "foundation/RunLoop.h"

namespace foundation {

namespace {

class BlockOperation final : public Operation {
public:
    explicit BlockOperation(std::function<void(Operation&)> body) : body_(std::move(body)) {}

protected:
    void execute() override {
        // Moved out so the body runs at most once and its captures are released when it returns;
        // an empty body finishes at once.
        auto body = std::move(body_);
        if (body) {
            body(*this);
        } else {
            finish();
        }
    }

private:
    std::function<void(Operation&)> body_;
};

}  // namespace

std::shared_ptr<Operation> Operation::make(std::function<void(Operation&)> body) {
    return std::make_shared<BlockOperation>(std::move(body));
}

Operation::Operation() = default;
Operation::~Operation() = default;

void Operation::start() {
    QV_ASSERT_MAIN();
    if (executing_ || finished_) return;
    if (cancelled_) {
        finish();
        return;
    }
    auto self = weak_from_this().lock();  // stays alive through execute()
    executing_ = true;
    execute();
}

void Operation::finish() {
    QV_ASSERT_MAIN();
    if (finished_) return;
    // Keeps the operation alive in case the hook drops the queue's last reference to it.
    auto self = weak_from_this().lock();
    executing_ = false;
    finished_ = true;
    // Moved out and cleared before the call, so the hook runs once and its captures are freed.
    auto onFinished = std::move(onFinished_);
    onFinished_ = nullptr;
    if (onFinished) onFinished();
}

void Operation::cancel() {
    cancelled_ = true;
}

}  // namespace foundation
