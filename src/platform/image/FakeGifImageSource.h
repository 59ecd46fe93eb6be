#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "image/GifImageSource.h"

namespace image {

// A source with frames given in code, for what a real file cannot say (a
// frame whose delay and unclamped delay are both 0, a source with no frame,
// properties that cannot be read). Counts the images it hands out.
class FakeGifImageSource : public GifImageSource {
public:
    struct Frame {
        // nullopt: the frame's properties cannot be read.
        std::optional<GifFrameProperties> properties;
        // Null: the frame cannot be decoded.
        std::shared_ptr<const Bitmap> image;
    };

    explicit FakeGifImageSource(std::vector<Frame> frames = {}) : frames_(std::move(frames)) {}

    // A frame of w x h one-colour pixels with these delays.
    static Frame frame(double delayTime, double unclampedDelayTime, int w = 1, int h = 1);

    std::size_t frameCount() const override { return frames_.size(); }
    std::optional<GifFrameProperties> propertiesAtIndex(std::size_t index) const override;
    std::shared_ptr<const Bitmap> imageAtIndex(std::size_t index) override;

    // Indexes asked of imageAtIndex, in order.
    const std::vector<std::size_t>& requestedImages() const { return requested_; }

private:
    std::vector<Frame> frames_;
    std::vector<std::size_t> requested_;
};

}  // namespace image
