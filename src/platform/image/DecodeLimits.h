#pragma once

#include <cstddef>

namespace image {

// Caps that every decoder checks against the header before allocating
// pixels, so hostile or broken bytes cannot ask for gigabytes.
struct DecodeLimits {
    size_t maxBytes = 32u * 1024 * 1024;       // encoded input
    int maxDimension = 8192;                   // width and height each
    size_t maxPixels = 4096u * 4096u;          // width * height
    // Pixels of all frames of an animation together: the most one decode of a frame may
    // replay (the frames before it are drawn again after a jump).
    size_t maxAnimationPixels = 128u * 1024 * 1024;
    bool allows(long width, long height) const {
        return width > 0 && height > 0 && width <= maxDimension && height <= maxDimension &&
               static_cast<size_t>(width) * static_cast<size_t>(height) <= maxPixels;
    }
};

}  // namespace image
