#include "widgets/XJGIFImageView.h"

#include <algorithm>

#include "foundation/GlobalQueue.h"
#include "foundation/RunLoop.h"
#include "image/GiflibImageSource.h"
#include "ui/AnimationValue.h"
#include "ui/Image.h"
#include "widgets/XJGIFManager.h"

namespace widgets {

namespace {

// Every frame must tell its properties: the delay of any frame and the size of frame 0 are
// read while playing.
bool playable(const image::GifImageSource& source) {
    const std::size_t n = source.frameCount();
    if (n == 0) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!source.propertiesAtIndex(i)) return false;
    }
    return true;
}

}  // namespace

XJGIFImageView::XJGIFImageView(const ui::Rect& frame) : ui::ImageView(frame) {}

bool XJGIFImageView::isPlayableGIFData(const std::string& bytes) {
    auto source = image::GiflibImageSource::createWithData(bytes);
    return source && playable(*source);
}

std::unique_ptr<image::GifImageSource> XJGIFImageView::openGIFSource(std::optional<std::string> data,
                                                                     const std::optional<std::string>& path) {
    if (data) return image::GiflibImageSource::createWithData(std::move(*data));
    if (path) return image::GiflibImageSource::createWithFile(*path);
    return nullptr;
}

void XJGIFImageView::startGIFAndSuccess(Block block) {
    fullGifOverBlock_ = std::move(block);
    startGIFWithRunLoopMode(foundation::RunLoopMode::Default);
}

void XJGIFImageView::startGIFWithRunLoopMode(foundation::RunLoopMode mode) {
    QV_ASSERT_MAIN();
    auto& manager = XJGIFManager::shared();
    // Registered once means registered for good: nothing is opened again.
    const bool opens = !manager.contains(*this) && (gifData_ || gifPath_);
    if (opens) {
        std::weak_ptr<XJGIFImageView> weak = weakSelf<XJGIFImageView>();
        SourceOpener opener = opener_ ? opener_ : SourceOpener(&XJGIFImageView::openGIFSource);
        foundation::GlobalQueue::async(
            [weak, opener = std::move(opener), data = gifData_, path = gifPath_, generation = generation_,
             mode]() mutable {
                // The job's copy of the bytes goes to the source: one copy while it opens.
                auto source = opener(std::move(data), path);
                if (!source || !playable(*source)) {
                    // Nothing to play after all: the link this start made stops unless a view plays.
                    foundation::RunLoop::main().post([] { XJGIFManager::shared().stopWhenNothingPlays(); });
                    return;
                }
                // Shared so the main-loop job can be copied; the view takes the source out of it.
                auto holder = std::make_shared<std::unique_ptr<image::GifImageSource>>(std::move(source));
                foundation::RunLoop::main().post([weak, holder, generation, mode] {
                    if (auto view = weak.lock()) view->registerSource(std::move(*holder), generation, mode);
                });
            });
    }
    // The link ticks only for something to play: an open under way or a registered view playing
    // (a start with nothing to open, or on a stopped view, makes none).
    if (opens || manager.anyRegisteredViewPlays()) manager.ensureDisplayLink(mode);
}

void XJGIFImageView::registerSource(std::unique_ptr<image::GifImageSource> source, std::uint64_t generation,
                                    foundation::RunLoopMode mode) {
    auto& manager = XJGIFManager::shared();
    // Stopped while the source was opening, or registered by an earlier start meanwhile.
    if (generation != generation_ || manager.contains(*this)) return;
    manager.registerView(sharedSelf<XJGIFImageView>());
    frameCount_ = source->frameCount();
    // Read here, before the source goes to the decoder's jobs: the ticks need them on the main loop.
    delays_.clear();
    for (std::size_t i = 0; i < frameCount_; ++i) {
        const auto properties = source->propertiesAtIndex(i);
        delays_.push_back(properties ? static_cast<float>(properties->playbackDelay()) : kFallbackDelay);
    }
    const auto first = source->propertiesAtIndex(0);
    frameZeroSize_ = first ? ui::Size{static_cast<double>(static_cast<float>(first->pixelWidth)),
                                      static_cast<double>(static_cast<float>(first->pixelHeight))}
                           : ui::Size{};
    decoder_ = GifFrameDecoder::make(std::move(source), weakly(&XJGIFImageView::frameArrived));
    gifPixelSize_ = GIFDimensionalSize();
    decoder_->request(frameDrawnAfter(index_));
    // Another view's stop may have ended the link while this source was opening.
    manager.ensureDisplayLink(mode);
}

void XJGIFImageView::closeDecoder() {
    if (decoder_) decoder_->close();
    decoder_.reset();
    next_.reset();
    awaitingCurrent_ = false;
}

void XJGIFImageView::stopGIF() {
    QV_ASSERT_MAIN();
    ++generation_;
    closeDecoder();
    XJGIFManager::shared().stopGIFView(*this);
}

void XJGIFImageView::removeFromSuperview() {
    ui::ImageView::removeFromSuperview();
    stopGIF();
}

void XJGIFImageView::teardown() {
    closeDecoder();
    // This view has already left the manager's list: the link stops when no other view plays.
    XJGIFManager::shared().stopGIFView(*this);
    ui::ImageView::teardown();
}

float XJGIFImageView::frameDurationAtIndex(std::uint64_t i) const {
    if (!decoder_ || i >= delays_.size()) return kFallbackDelay;
    return delays_[static_cast<std::size_t>(i)];
}

ui::Size XJGIFImageView::GIFDimensionalSize() const {
    return decoder_ ? frameZeroSize_ : ui::Size{};
}

std::uint64_t XJGIFImageView::frameDrawnAfter(std::uint64_t k) const {
    const std::uint64_t n = frameCount_;
    return k + 1 < n ? k + 1 : (n + 1) % n;
}

void XJGIFImageView::play() {
    if (!decoder_) return;
    const std::uint64_t n = frameCount_;
    const float d = frameDurationAtIndex(std::min(index_ + 1, n - 1));
    if (timestamp_ < d) {
        timestamp_ = static_cast<float>(static_cast<double>(timestamp_) + XJGIFManager::shared().frameDuration());
        return;
    }
    ++index_;
    if (index_ == n) {
        // The block may remove (and so stop) this view; the manager holds it meanwhile.
        if (fullGifOverBlock_) {
            Block block = fullGifOverBlock_;
            block();
        }
        return;
    }
    index_ %= n;
    drawFrame(index_);
    timestamp_ = 0;
}

void XJGIFImageView::drawFrame(std::uint64_t k) {
    if (next_ && next_->index == k) {
        // Decoded ahead: handed to the layer and not kept here.
        if (next_->image) showFrame(std::move(next_->image));
        next_.reset();
        awaitingCurrent_ = false;
    } else {
        retireFrame(next_);
        awaitingCurrent_ = true;
    }
    // After the retirements: the job this starts (or the one running) frees them.
    decoder_->request(frameDrawnAfter(k));
}

void XJGIFImageView::showFrame(std::shared_ptr<const ui::Image> image) {
    ui::AnimationValue::Object replaced = layer()->contents();
    layer()->setContentsImage(std::move(image));
    if (decoder_) decoder_->retire(std::move(replaced));
}

void XJGIFImageView::retireFrame(std::optional<GifFrameDecoder::Frame>& frame) {
    if (frame && frame->image && decoder_) decoder_->retire(std::move(frame->image));
    frame.reset();
}

void XJGIFImageView::frameArrived() {
    if (!decoder_) return;
    auto frame = decoder_->take();
    if (!frame) return;
    if (awaitingCurrent_ && frame->index == index_) {
        if (frame->image) showFrame(std::move(frame->image));
        awaitingCurrent_ = false;
    } else if (frame->index == frameDrawnAfter(index_)) {
        retireFrame(next_);
        next_ = std::move(frame);
    } else {
        ++lateFramesSkipped_;
        retireFrame(frame);
    }
}

void XJGIFImageView::appendDebugProperties(ui::DebugProperties& out) const {
    ui::ImageView::appendDebugProperties(out);
    out.emplace_back("gif", decoder_ ? "playing" : "idle");
    if (decoder_) out.emplace_back("frame", std::to_string(index_) + "/" + std::to_string(frameCount_));
}

}  // namespace widgets
