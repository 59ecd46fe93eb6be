/*
 * Holds weak references to tasks in registration order and hands back the live ones, newest first,
 * without pruning.
 */
#include "api/RequestRegistry.h"

namespace api {

void RequestRegistry::add(const Task& task) {
    if (task) entries_.push_back(task);
}

std::vector<Task> RequestRegistry::liveLastFirst() const {
    std::vector<Task> live;
    live.reserve(entries_.size());
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        // lock() yields null for a freed task, which is skipped.
        if (auto task = it->lock()) live.push_back(std::move(task));
    }
    return live;
}

}  // namespace api
