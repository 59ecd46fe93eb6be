#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/Bitmap.h"
#include "image/DecodeLimits.h"

namespace image {

// PNG bytes <-> RGBA8 bitmaps (libpng). Any colour type, bit depth or
// interlacing decodes to straight RGBA; bytes that are not a PNG, truncated
// data or a picture past the limits give nullopt.
class PngCodec {
public:
    static bool looksLikePng(std::span<const uint8_t> bytes);
    static std::optional<Bitmap> decode(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
    // Empty for an empty bitmap.
    static std::vector<uint8_t> encode(const Bitmap& bitmap);
};

}  // namespace image
