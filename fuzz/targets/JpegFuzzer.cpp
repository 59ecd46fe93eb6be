// JPEG bytes from any URL.
#include "StillImageFuzz.h"
#include "image/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzStillImage<image::JpegCodec>(data, size);
}
