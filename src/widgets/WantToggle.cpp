/*
 * Sends a want toggle for an order, at most one at a time per order id, and writes the answered
 * mark into a list's rows. toggle registers the id in running_ before sending. Both callbacks
 * clear the id before calling the caller's block, so that block may start a new toggle for the
 * same order. apply only updates the given rows.
 */
#include "widgets/WantToggle.h"

#include <utility>

#include "api/WebClient.h"
#include "models/tasks/CancelTaskRequest.h"

namespace tasks {

api::Task WantToggle::toggle(const TaskInfo& order, Marked marked, api::FailureBlock failed) {
    const std::string taskId = order.taskId.value_or("");
    if (!running_.start(taskId)) return nullptr;
    CancelTaskRequest request;
    request.taskId = taskId;
    // The request asks for the opposite of the order's current mark.
    request.isWant = !order.reservationed;
    auto weak = weakSelf<WantToggle>();
    return api::WebClient::sharedClient().cancelTaskWant(
        request,
        [weak, taskId, isWant = request.isWant, marked = std::move(marked)](std::int64_t count) {
            // Once the toggle is gone, the reply is dropped and running_ is left as it is.
            auto self = weak.lock();
            if (!self) return;
            self->running_.finish(taskId);
            if (marked) marked(taskId, isWant, count);
        },
        [weak, taskId, failed = std::move(failed)](const std::optional<std::string>& msg) {
            auto self = weak.lock();
            if (!self) return;
            self->running_.finish(taskId);
            if (failed) failed(msg);
        });
}

std::vector<ui::IndexPath> WantToggle::apply(std::vector<TaskInfo>& rows, const std::string& taskId,
                                             bool isWant, std::int64_t reservationCount) {
    std::vector<ui::IndexPath> changed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].taskId.value_or("") != taskId) continue;
        rows[i].reservationed = isWant;
        rows[i].reservationCount = reservationCount;
        changed.push_back(ui::IndexPath::forRow(static_cast<long>(i), 0));
    }
    return changed;
}

}  // namespace tasks
