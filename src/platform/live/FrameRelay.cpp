/*
 * Guards one frame slot, a posted flag and counters with one mutex; a put wakes waitForDecoded.
 */
#include "live/FrameRelay.h"

#include <chrono>

namespace livevideo {

bool FrameRelay::put(std::uint64_t session, image::Bitmap bitmap) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.decoded;
    // A frame still waiting is overwritten, and it counts as dropped.
    if (slot_) ++stats_.dropped;
    slot_ = Frame{session, std::move(bitmap)};
    // Only the first put after a take asks for a post: three puts before a take answer true,
    // false, false, and dropped rises by 2.
    const bool mustPost = !posted_;
    posted_ = true;
    changed_.notify_all();
    return mustPost;
}

std::optional<FrameRelay::Frame> FrameRelay::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The flag is cleared under the lock, so any put after this take asks for a new post.
    posted_ = false;
    std::optional<Frame> frame = std::move(slot_);
    slot_.reset();
    return frame;
}

void FrameRelay::didShow(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.shown;
    stats_.mainLoopSeconds += seconds;
}

int FrameRelay::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slot_ ? 1 : 0;
}

FrameRelay::Stats FrameRelay::stats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stats_;
}

bool FrameRelay::waitForDecoded(std::uint64_t count, double realTimeoutSeconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is rechecked on every wakeup, so a spurious wakeup never returns early.
    return changed_.wait_for(lock, std::chrono::duration<double>(realTimeoutSeconds),
                             [&] { return stats_.decoded >= count; });
}

}  // namespace livevideo
