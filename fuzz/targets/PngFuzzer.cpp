// PNG bytes from any URL.
#include "StillImageFuzz.h"
#include "image/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzStillImage<image::PngCodec>(data, size);
}
