/*
 * Implements the decoder's hand-over under one mutex. request stores the latest wanted index and
 * starts at most one job on the global queue. run loops: it takes the index, decodes outside the
 * lock into a pooled buffer, fills the slot and posts at most one ready callback. take empties the
 * slot and re-arms the post. close clears the state and leaves the source to a job that is still
 * running. Frame pixels live in buffers from a shared BufferPool, which each frame's deleter
 * reaches through a weak pointer, so frames that outlive the decoder are simply freed.
 */
#include "widgets/GifFrameDecoder.h"

#include <utility>

#include "foundation/GlobalQueue.h"
#include "foundation/RunLoop.h"
#include "ui/Image.h"

namespace widgets {

// Buffers of frames no longer referenced, for the next decodes. Thread-safe.
class GifFrameDecoder::BufferPool {
public:
    // Every take counts as used, and only an empty spare list allocates. For example, two frames
    // in flight allocate 2; once one is released, the third reuses its buffer, giving used 3 and
    // allocated 2.
    std::unique_ptr<image::Bitmap> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++buffers_.used;
        if (spare_.empty()) {
            ++buffers_.allocated;
            return std::make_unique<image::Bitmap>();
        }
        auto buffer = std::move(spare_.back());
        spare_.pop_back();
        return buffer;
    }
    void give(std::unique_ptr<image::Bitmap> buffer) {
        std::lock_guard<std::mutex> lock(mutex_);
        // At most kSpareBuffers spares are kept; any further buffer is destroyed when `buffer`
        // goes out of scope.
        if (spare_.size() < kSpareBuffers) spare_.push_back(std::move(buffer));
        // else freed here, outside the pool's use
    }
    Buffers buffers() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return buffers_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<image::Bitmap>> spare_;
    Buffers buffers_;
};

std::shared_ptr<GifFrameDecoder> GifFrameDecoder::make(std::unique_ptr<image::GifImageSource> source,
                                                       std::function<void()> ready) {
    return std::make_shared<GifFrameDecoder>(std::move(source), std::move(ready));
}

GifFrameDecoder::GifFrameDecoder(std::unique_ptr<image::GifImageSource> source, std::function<void()> ready)
    : source_(std::move(source)), ready_(std::move(ready)), pool_(std::make_shared<BufferPool>()) {}

std::shared_ptr<const image::Bitmap> GifFrameDecoder::pooled(std::unique_ptr<image::Bitmap> buffer) const {
    image::Bitmap* raw = buffer.get();
    // The deleter owns raw again; if the pool is gone (the decoder and its pool are destroyed),
    // the unique_ptr frees the bitmap instead of handing it back.
    std::shared_ptr<const image::Bitmap> bitmap(raw, [pool = std::weak_ptr<BufferPool>(pool_), raw](const image::Bitmap*) {
        std::unique_ptr<image::Bitmap> owned(raw);
        if (auto alive = pool.lock()) alive->give(std::move(owned));
    });
    (void)buffer.release();  // the shared pointer owns it now
    // From here only the deleter frees the bitmap; if the unique_ptr still owned it too, it would
    // be freed twice.
    return bitmap;
}

void GifFrameDecoder::request(std::uint64_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return;
    ++stats_.requested;
    // A wanted index that no job has taken yet is overwritten, so the decoder skips frames rather
    // than queueing them.
    if (wanted_) ++stats_.requestsReplaced;
    wanted_ = index;
    // A running job picks up wanted_ on its next turn, so only a request made while no job runs
    // schedules one.
    if (running_) return;
    running_ = true;
    // The job holds a strong reference, so the decoder lives until run() returns, even if every
    // caller has let go.
    foundation::GlobalQueue::async([self = shared_from_this()] { self->run(); });
}

void GifFrameDecoder::run() {
    for (;;) {
        std::uint64_t index = 0;
        // Dropped outside the lock, before this turn's decoding.
        std::vector<std::shared_ptr<const void>> retired;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The retired objects are swapped out under the lock and dropped after it. Their
            // destructors, which may return buffers under the pool's own mutex, therefore never
            // run while mutex_ is held.
            retired.swap(retired_);
            if (closed_ || !wanted_) {
                running_ = false;
                // After close() the job is the source's last user, so the job releases it here.
                if (closed_) source_.reset();
                return;
            }
            index = *wanted_;
            wanted_.reset();
        }
        retired.clear();
        // The source is this job's alone while it runs: no lock over the decoding.
        std::shared_ptr<const image::Bitmap> bitmap;
        auto buffer = pool_->take();
        // On failure the buffer goes straight back, and a frame with a null image is still handed
        // over, so the main loop learns that this index failed.
        if (source_->copyImageAtIndex(static_cast<std::size_t>(index), *buffer)) {
            bitmap = pooled(std::move(buffer));
        } else {
            pool_->give(std::move(buffer));
        }
        Frame frame{index, ui::Image::fromSharedBitmap(std::move(bitmap))};
        bool mustPost = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // If the decoder was closed while decoding, the frame is dropped and its buffer
            // returns to the pool; the next turn sees closed_, releases the source and ends.
            if (closed_) continue;
            ++stats_.decoded;
            if (slot_) ++stats_.framesReplaced;
            slot_ = std::move(frame);
            // posted_ stays true until take() clears it, so a frame that replaces one still
            // waiting posts nothing new.
            mustPost = !posted_;
            posted_ = true;
        }
        if (mustPost) {
            // The post holds a weak reference, so a post that arrives after the decoder is gone
            // does nothing. ready is copied under the lock and called outside it, so it may call
            // take() or request().
            foundation::RunLoop::main().post([weak = weak_from_this()] {
                auto self = weak.lock();
                if (!self) return;
                std::function<void()> ready;
                {
                    std::lock_guard<std::mutex> lock(self->mutex_);
                    if (self->closed_) return;
                    ready = self->ready_;
                }
                if (ready) ready();
            });
        }
    }
}

std::optional<GifFrameDecoder::Frame> GifFrameDecoder::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared even when the slot is empty, so the next decoded frame posts again.
    posted_ = false;
    std::optional<Frame> frame = std::move(slot_);
    slot_.reset();
    return frame;
}

void GifFrameDecoder::retire(std::shared_ptr<const void> object) {
    if (!object) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Once closed no job comes: the object goes with the caller's reference.
    if (!closed_) retired_.push_back(std::move(object));
}

void GifFrameDecoder::close() {
    // These locals receive the source and the retired objects under the lock and are destroyed
    // after the lock is released, on the caller's thread.
    std::unique_ptr<image::GifImageSource> released;
    std::vector<std::shared_ptr<const void>> retired;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        retired.swap(retired_);
        closed_ = true;
        wanted_.reset();
        slot_.reset();
        ready_ = nullptr;
        // A job still decoding releases it when it ends.
        if (!running_) released = std::move(source_);
    }
}

int GifFrameDecoder::pendingRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wanted_ ? 1 : 0;
}

std::size_t GifFrameDecoder::retiredObjects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return retired_.size();
}

GifFrameDecoder::Buffers GifFrameDecoder::buffers() const {
    return pool_->buffers();
}

int GifFrameDecoder::waitingFrames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slot_ ? 1 : 0;
}

GifFrameDecoder::Stats GifFrameDecoder::stats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stats_;
}

image::GifImageSource* GifFrameDecoder::source() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return source_.get();
}

}  // namespace widgets
