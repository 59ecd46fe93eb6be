/*
 * Answers each fetch from the URL's script, or from the default one, by posting the scripted
 * result to the main run loop after a latency. pending_ maps each fetch id to its run loop job, so
 * cancel() and the destructor can withdraw jobs that have not run yet. A fetch scripted Never sits
 * in pending_ with job 0 until it is cancelled.
 */
#include "webimage/FakeImageFetcher.h"

#include <cmath>
#include <utility>

#include "foundation/RunLoop.h"

namespace webimage {

FakeImageFetcher::FakeImageFetcher() = default;

// Each queued job's lambda captures this, so it is cancelled here rather than left to run after
// destruction.
FakeImageFetcher::~FakeImageFetcher() {
    for (const auto& [id, job] : pending_) {
        if (job) foundation::RunLoop::main().cancel(job);
    }
}

void FakeImageFetcher::setRandomLatency(double minSeconds, double maxSeconds, std::uint64_t seed) {
    minLatency_ = minSeconds;
    maxLatency_ = maxSeconds;
    random_.emplace(seed);
}

std::uint64_t FakeImageFetcher::fetch(const std::string& url, Callback callback) {
    requests_.push_back(url);
    const std::uint64_t id = nextId_++;
    auto it = scripts_.find(url);
    // The script is copied, so a later script() or setDefault() call does not change a fetch
    // already started.
    const Script script = it != scripts_.end() ? it->second : default_;
    if (script.behavior == Behavior::Never) {
        pending_[id] = 0;
        return id;
    }
    double latency = script.latency;
    // minLatency_ is set only by setRandomLatency, which sets maxLatency_ and random_ with it.
    // Example: 0.05 to 0.2 seconds gives 50 to 200 milliseconds, and a draw of 120 becomes 0.12
    // seconds.
    if (minLatency_) {
        const auto lo = static_cast<std::int64_t>(std::llround(*minLatency_ * 1000));
        const auto hi = static_cast<std::int64_t>(std::llround(*maxLatency_ * 1000));
        latency = static_cast<double>(random_->uniform(lo, hi)) / 1000.0;
    }
    FetchResult result;
    if (script.behavior == Behavior::Succeed) {
        result.ok = true;
        result.bytes = script.bytes;
    } else {
        result.error = "The request failed.";
    }
    pending_[id] = foundation::RunLoop::main().postAfter(
        latency, [this, id, result = std::move(result), callback = std::move(callback)]() mutable {
            // Erased before the callback runs, so pendingCount() no longer counts this fetch and a
            // cancel(id) made from inside the callback is ignored.
            pending_.erase(id);
            callback(std::move(result));
        });
    return id;
}

void FakeImageFetcher::cancel(std::uint64_t id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    if (it->second) foundation::RunLoop::main().cancel(it->second);
    pending_.erase(it);
}

}  // namespace webimage
