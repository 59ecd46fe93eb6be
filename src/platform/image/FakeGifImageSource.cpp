/*
 * Serves frames given in code and records every index asked of imageAtIndex, including ones past
 * the end.
 */
#include "image/FakeGifImageSource.h"

#include <cstdint>

namespace image {

FakeGifImageSource::Frame FakeGifImageSource::frame(double delayTime, double unclampedDelayTime, int w,
                                                    int h) {
    GifFrameProperties p;
    p.pixelWidth = w;
    p.pixelHeight = h;
    p.delayTime = delayTime;
    p.unclampedDelayTime = unclampedDelayTime;
    auto bitmap = std::make_shared<Bitmap>(
        w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255));
    return Frame{p, bitmap};
}

std::optional<GifFrameProperties> FakeGifImageSource::propertiesAtIndex(std::size_t index) const {
    if (index >= frames_.size()) return std::nullopt;
    // May be nullopt even within range when the frame was given without properties.
    return frames_[index].properties;
}

std::shared_ptr<const Bitmap> FakeGifImageSource::imageAtIndex(std::size_t index) {
    // Recorded before the bounds check, so out-of-range requests are recorded too.
    requested_.push_back(index);
    if (index >= frames_.size()) return nullptr;
    return frames_[index].image;
}

}  // namespace image
