#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/Bitmap.h"
#include "image/DecodeLimits.h"

namespace image {

// JPEG bytes <-> RGBA8 bitmaps (libjpeg). Decoded pixels are opaque;
// greyscale and CMYK sources come out as RGB. Encoding drops alpha (the
// colour components are written as they are). Errors never abort the
// process: a corrupt or truncated file, or one past the limits, gives
// nullopt, and a failed encode gives empty bytes.
class JpegCodec {
public:
    static bool looksLikeJpeg(std::span<const uint8_t> bytes);
    static std::optional<Bitmap> decode(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
    // quality 0...1 (clamped), as the platform's compression quality.
    static std::vector<uint8_t> encode(const Bitmap& bitmap, double quality);
};

}  // namespace image
