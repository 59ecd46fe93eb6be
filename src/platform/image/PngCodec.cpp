/*
 * Converts between PNG bytes and RGBA bitmaps through libpng's simplified png_image API, which
 * needs a zeroed struct with its version set before each read or write.
 */
#include "image/PngCodec.h"

#include <png.h>

#include <cstring>

namespace image {

bool PngCodec::looksLikePng(std::span<const uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<Bitmap> PngCodec::decode(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    if (!looksLikePng(bytes) || bytes.size() > limits.maxBytes) return std::nullopt;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        png_image_free(&img);
        return std::nullopt;
    }
    // The header is checked before a single pixel is allocated.
    if (!limits.allows(img.width, img.height)) {
        png_image_free(&img);
        return std::nullopt;
    }
    img.format = PNG_FORMAT_RGBA;
    // With the format set to RGBA, this is width * height * 4 bytes; a 100x50 picture takes 20000.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    // A row stride of 0 means the rows are packed at width * 4 bytes; no background is needed
    // because the RGBA output keeps alpha.
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    const int w = static_cast<int>(img.width), h = static_cast<int>(img.height);
    png_image_free(&img);
    return Bitmap(w, h, std::move(pixels));
}

std::vector<uint8_t> PngCodec::encode(const Bitmap& bitmap) {
    if (bitmap.isEmpty()) return {};
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(bitmap.width());
    img.height = static_cast<png_uint_32>(bitmap.height());
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer this call only works out the size the encoded PNG needs.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, bitmap.rgba().data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    // The second call writes into a buffer of that size and sets size to the bytes actually
    // written, so the vector is trimmed to match.
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, bitmap.rgba().data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

}  // namespace image
