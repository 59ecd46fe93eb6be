/*
 * Cancelling claims Running to Cancelling with one atomic compare-exchange, so only the first
 * caller goes on to ask the engine, when it still exists, to stop the transfer.
 */
#include "net/HttpTask.h"

#include <utility>

#include "net/HttpTransferEngine.h"

namespace net {

HttpTask::HttpTask(uint64_t id, std::string url, std::weak_ptr<HttpTransferEngine> engine)
    : id_(id), url_(std::move(url)), engine_(std::move(engine)) {}

bool HttpTask::markCancelling() {
    State expected = State::Running;
    if (!state_.compare_exchange_strong(expected, State::Cancelling)) return false;
    cancelled_.store(true);
    return true;
}

void HttpTask::cancel() {
    if (!markCancelling()) return;
    if (auto engine = engine_.lock()) engine->requestCancel(id_);
}

}  // namespace net
