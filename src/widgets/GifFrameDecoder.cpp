#include "widgets/GifFrameDecoder.h"

#include <utility>

#include "foundation/GlobalQueue.h"
#include "foundation/RunLoop.h"
#include "ui/Image.h"

namespace widgets {

std::shared_ptr<GifFrameDecoder> GifFrameDecoder::make(std::unique_ptr<image::GifImageSource> source,
                                                       std::function<void()> ready) {
    return std::make_shared<GifFrameDecoder>(std::move(source), std::move(ready));
}

GifFrameDecoder::GifFrameDecoder(std::unique_ptr<image::GifImageSource> source, std::function<void()> ready)
    : source_(std::move(source)), ready_(std::move(ready)) {}

void GifFrameDecoder::request(std::uint64_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return;
    ++stats_.requested;
    if (wanted_) ++stats_.requestsReplaced;
    wanted_ = index;
    if (running_) return;
    running_ = true;
    foundation::GlobalQueue::async([self = shared_from_this()] { self->run(); });
}

void GifFrameDecoder::run() {
    for (;;) {
        std::uint64_t index = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (closed_ || !wanted_) {
                running_ = false;
                if (closed_) source_.reset();
                return;
            }
            index = *wanted_;
            wanted_.reset();
        }
        // The source is this job's alone while it runs: no lock over the decoding.
        auto bitmap = source_->imageAtIndex(static_cast<std::size_t>(index));
        Frame frame{index, ui::Image::fromSharedBitmap(std::move(bitmap))};
        bool mustPost = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (closed_) continue;
            ++stats_.decoded;
            if (slot_) ++stats_.framesReplaced;
            slot_ = std::move(frame);
            mustPost = !posted_;
            posted_ = true;
        }
        if (mustPost) {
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
    posted_ = false;
    std::optional<Frame> frame = std::move(slot_);
    slot_.reset();
    return frame;
}

void GifFrameDecoder::close() {
    std::unique_ptr<image::GifImageSource> released;
    {
        std::lock_guard<std::mutex> lock(mutex_);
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
