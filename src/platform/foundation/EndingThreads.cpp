/*
 * Keeps owned threads by id. ended() records the ids whose work has returned. takeEnded() hands
 * over just those threads, while takeAll() hands over every thread; both clear the record.
 */
#include "foundation/EndingThreads.h"

#include <utility>

namespace foundation {

void EndingThreads::add(std::thread thread) {
    const auto id = thread.get_id();
    threads_.emplace(id, std::move(thread));
}

void EndingThreads::ended(std::thread::id thread) {
    ended_.push_back(thread);
}

std::vector<std::thread> EndingThreads::takeEnded() {
    std::vector<std::thread> over;
    for (const auto id : ended_) {
        auto thread = threads_.find(id);
        // An id that was never added, or was already taken, is skipped.
        if (thread == threads_.end()) continue;
        over.push_back(std::move(thread->second));
        threads_.erase(thread);
    }
    ended_.clear();
    return over;
}

std::vector<std::thread> EndingThreads::takeAll() {
    std::vector<std::thread> all;
    for (auto& [id, thread] : threads_) all.push_back(std::move(thread));
    threads_.clear();
    ended_.clear();
    return all;
}

}  // namespace foundation
