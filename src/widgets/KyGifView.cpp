/*
 * Decodes a GIF file into images and per-frame delays at construction, then sizes the view to the
 * frames' pixel size around a centre. The start call plays the frames once as a keyframe animation
 * of the layer's contents. stopGif removes the animations and runs the block that the start call
 * stored.
 */
#include "widgets/KyGifView.h"

#include "foundation/Log.h"
#include "image/GiflibImageSource.h"
#include "ui/KeyframeAnimation.h"

namespace widgets {

KyGifView::KyGifView(ui::Point center, const std::string& fileUrl) : ui::View(ui::Rect{}) {
    auto source = fileUrl.empty() ? nullptr : image::GiflibImageSource::createWithFile(fileUrl);
    const std::size_t n = source ? source->frameCount() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto properties = source->propertiesAtIndex(i);
        auto bitmap = source->imageAtIndex(i);
        // Stops at the first frame that lacks properties or a bitmap, so frames_ and
        // frameDelayTimes_ always stay the same length.
        if (!properties || !bitmap) break;
        frames_.push_back(ui::Image::fromBitmap(*bitmap));
        frameDelayTimes_.push_back(properties->delayTime);
        totalTime_ += properties->delayTime;
        // Overwritten for each frame, so the last decoded frame's pixel size is what sizes the
        // view.
        width_ = properties->pixelWidth;
        height_ = properties->pixelHeight;
        QV_LOGF("GIF frame %zu: delay %.3f s, unclamped %.3f s", i, properties->delayTime,
                properties->unclampedDelayTime);
    }
    setFrame({0, 0, width_, height_});
    setCenter(center);
}

std::vector<std::shared_ptr<ui::Image>> KyGifView::framesInGif(const std::string& fileUrl) {
    std::vector<std::shared_ptr<ui::Image>> frames;
    auto source = fileUrl.empty() ? nullptr : image::GiflibImageSource::createWithFile(fileUrl);
    for (std::size_t i = 0; source && i < source->frameCount(); ++i) {
        auto bitmap = source->imageAtIndex(i);
        if (!bitmap) break;
        frames.push_back(ui::Image::fromBitmap(*bitmap));
    }
    return frames;
}

void KyGifView::startGifAndSuccess(Block block) {
    fullGifOverBlock_ = std::move(block);
    // The block is stored even when nothing plays, so a later stopGif still runs it.
    if (frames_.empty() || totalTime_ <= 0) return;
    auto animation = ui::KeyframeAnimation::make("contents");
    std::vector<ui::AnimationValue> values;
    std::vector<double> keyTimes;
    double before = 0;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        values.emplace_back(ui::AnimationValue::Object(frames_[i]));
        // Each key time is the delay before the frame divided by the total. Delays of 0.1, 0.2 and
        // 0.1 give a total of 0.4 and key times 0, 0.25 and 0.75.
        keyTimes.push_back(before / totalTime_);
        before += frameDelayTimes_[i];
    }
    animation->setValues(std::move(values));
    animation->setKeyTimes(std::move(keyTimes));
    animation->setTimingFunction(ui::TimingFunction::linear());
    animation->setDuration(totalTime_);
    animation->setRepeatCount(1);
    std::weak_ptr<ui::Layer> weakLayer = layer();
    // A weak capture, so a pending animation does not own the layer.
    animation->setDidStop([weakLayer](bool) {
        if (auto layer = weakLayer.lock()) layer->setContents(nullptr);
    });
    layer()->addAnimation(animation, kAnimationKey);
}

void KyGifView::stopGif() {
    layer()->removeAllAnimations();
    if (fullGifOverBlock_) {
        // The block is copied before it is called, so it may replace fullGifOverBlock_ while it
        // runs.
        Block block = fullGifOverBlock_;
        block();
    }
}

}  // namespace widgets
