#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "image/DecodeLimits.h"

// Bytes from any URL through a still-image codec (decode(bytes, limits) -> optional Bitmap): a
// decoded bitmap is always width x height x 4 bytes.
template <class Codec>
int fuzzStillImage(const uint8_t* data, size_t size) {
    image::DecodeLimits limits;
    limits.maxPixels = 1024 * 1024;  // the fuzzer's memory, not a different code path
    const auto bitmap = Codec::decode(std::span<const uint8_t>(data, size), limits);
    if (bitmap) QV_FUZZ_CHECK_BITMAP(*bitmap);
    return 0;
}
