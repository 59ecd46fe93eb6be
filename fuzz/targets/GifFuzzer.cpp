// GIF bytes from any URL: every frame's image is the logical screen, width x height x 4
// bytes, and frames are reached both in order and by jumping (the replay path).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "image/GiflibImageSource.h"

namespace {

void checkFrame(image::GiflibImageSource& source, std::size_t index) {
    const auto properties = source.propertiesAtIndex(index);
    QV_FUZZ_CHECK(properties.has_value());
    const auto frame = source.imageAtIndex(index);
    if (!frame) return;  // undecodable frame data
    QV_FUZZ_CHECK(frame->width() == properties->pixelWidth &&
                  frame->height() == properties->pixelHeight);
    QV_FUZZ_CHECK_BITMAP(*frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer's memory and time, not a different code path: every frame handed out is a copy
    // of the whole canvas, so the canvas cap sets the pace. A 128 x 128 canvas still has room for
    // frames off, across and on its edges, and keeps the target in the hundreds of runs a second.
    image::DecodeLimits limits;
    limits.maxPixels = 128 * 128;
    limits.maxAnimationPixels = 8 * 128 * 128;
    auto source = image::GiflibImageSource::createWithData(
        std::string(reinterpret_cast<const char*>(data), size), limits, 64);
    if (!source) return 0;
    QV_FUZZ_CHECK(source->frameCount() > 0);
    // The first frames in order (each handed out is a canvas copy: a few keep inputs fast),
    // then back to the start, then a jump to the last frame.
    for (std::size_t i = 0; i < std::min<std::size_t>(source->frameCount(), 8); ++i)
        checkFrame(*source, i);
    checkFrame(*source, 0);
    checkFrame(*source, source->frameCount() - 1);
    QV_FUZZ_CHECK(!source->imageAtIndex(source->frameCount()));
    return 0;
}
