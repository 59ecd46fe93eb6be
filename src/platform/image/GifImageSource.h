#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "image/Bitmap.h"

namespace image {

// What a GIF source tells about one frame.
struct GifFrameProperties {
    // Size of the composited image of the frame: the file's logical screen.
    int pixelWidth = 0;
    int pixelHeight = 0;
    // The delay as written in the file, in seconds (centiseconds / 100);
    // 0 when the frame has no graphic control block.
    double unclampedDelayTime = 0;
    // The delay players should use: the unclamped value when it is at least
    // kMinimumDelay, otherwise kClampedDelay (files that ask for 0 or 0.01 s
    // were written for players that show them at 10 frames a second).
    double delayTime = 0;

    static constexpr double kMinimumDelay = 0.02;
    static constexpr double kClampedDelay = 0.1;
    static double clampDelay(double unclamped) {
        return unclamped >= kMinimumDelay - 1e-9 ? unclamped : kClampedDelay;
    }

    // How long a player shows the frame: the unclamped delay when it is not
    // 0, else the delay when it is not 0, else 1/24 s. No lower limit applies
    // to a non-zero value.
    double playbackDelay() const {
        if (unclampedDelayTime != 0) return unclampedDelayTime;
        if (delayTime != 0) return delayTime;
        return 1.0 / 24.0;
    }
};

// An open animated image: frame count, per-frame properties and the
// composited image of a frame. Opening may happen on any thread; afterwards a
// source is used from one thread at a time (the main loop).
class GifImageSource {
public:
    virtual ~GifImageSource() = default;

    virtual std::size_t frameCount() const = 0;
    // Null past the last frame.
    virtual std::optional<GifFrameProperties> propertiesAtIndex(std::size_t index) const = 0;
    // The full image shown at frame `index` (earlier frames composited under
    // it as the file's disposal methods say). Null past the last frame or
    // when the frame's data cannot be decoded.
    virtual std::shared_ptr<const Bitmap> imageAtIndex(std::size_t index) = 0;
    // The same image written into `into`, whose pixel storage is reused when it is large
    // enough (a player showing frame after frame need not allocate and free a frame's pixels
    // each time); false, `into` unchanged, where imageAtIndex gives null. This default copies
    // imageAtIndex's image.
    virtual bool copyImageAtIndex(std::size_t index, Bitmap& into) {
        auto image = imageAtIndex(index);
        if (!image) return false;
        into = *image;
        return true;
    }
};

}  // namespace image
