/*
 * Decodes JPEG bytes into RGBA bitmaps and encodes RGBA bitmaps as JPEG through libjpeg, with
 * libjpeg's fatal errors turned into false returns. decode checks the signature and the byte cap,
 * then decodeInto reads the header, checks the dimensions against the limits before any pixel
 * buffer exists, and reads one scanline at a time into a 4-bytes-per-pixel buffer. encode maps
 * quality onto libjpeg's 1-100 scale and copies out the compressed bytes from a buffer libjpeg
 * allocates.
 */
#include "image/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>

namespace image {

namespace {

// pub must stay the first member: onError casts info->err, which points at pub, back to the whole
// ErrorManager to reach jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg expects error_exit never to return, so this jumps back to the setjmp in decodeInto or
// encodeInto.
[[noreturn]] void onError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr) {}  // warnings stay quiet

// Errors jump back to the caller's setjmp; warnings are dropped.
jpeg_error_mgr* quietErrors(ErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.output_message = onMessage;
    return &err.pub;
}

// Everything libjpeg-related lives in plain locals of the functions that
// setjmp, so longjmp skips no destructor.
bool decodeInto(std::span<const uint8_t> bytes, const DecodeLimits& limits, int& width, int& height,
                std::vector<uint8_t>& out) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = quietErrors(err);
    // setjmp answers nonzero only when onError jumps back here; destroying cinfo then releases
    // whatever libjpeg had allocated.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // Only the header has been read at this point, so an oversized picture is refused before any
    // pixel memory is allocated.
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !limits.allows(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // CMYK and YCCK come out as raw CMYK and are converted by hand below; every other colour
    // space, greyscale included, is expanded by libjpeg to RGBA.
    cinfo.out_color_space = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK ? JCS_CMYK
                                                                                                       : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    // Both output forms give 4 bytes per pixel, so a row is width * 4 bytes; a 640-wide picture
    // has 2560-byte rows.
    out.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each call reads one row; output_scanline, advanced by jpeg_read_scanlines, picks where
        // the next row lands.
        JSAMPROW row = out.data() + static_cast<size_t>(cinfo.output_scanline) * static_cast<size_t>(width) * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (cmyk) {
        // Adobe-style inverted CMYK: R = C * K / 255 on the stored values.
        for (size_t i = 0; i < out.size(); i += 4) {
            // For example, a stored C of 200 with K of 128 gives 200 * 128 / 255 = 100.
            const unsigned k = out[i + 3];
            out[i] = static_cast<uint8_t>(out[i] * k / 255);
            out[i + 1] = static_cast<uint8_t>(out[i + 1] * k / 255);
            out[i + 2] = static_cast<uint8_t>(out[i + 2] * k / 255);
            out[i + 3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool encodeInto(const Bitmap& bitmap, int quality, unsigned char*& buffer, unsigned long& size) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = quietErrors(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // With buffer null, libjpeg allocates the output and grows it as needed; encode frees it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(bitmap.width());
    cinfo.image_height = static_cast<JDIMENSION>(bitmap.height());
    cinfo.input_components = 4;
    // RGBX makes libjpeg skip the fourth byte, so rows are read straight from rgba() and alpha
    // never affects the output.
    cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* row = const_cast<JSAMPROW>(bitmap.rgba().data() +
                                         static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(bitmap.width()) * 4);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool JpegCodec::looksLikeJpeg(std::span<const uint8_t> bytes) {
    // FF D8 is the start-of-image marker, and FF begins the marker that must follow it.
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Bitmap> JpegCodec::decode(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    // The byte cap is checked before libjpeg sees any data.
    if (!looksLikeJpeg(bytes) || bytes.size() > limits.maxBytes) return std::nullopt;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (!decodeInto(bytes, limits, width, height, pixels)) return std::nullopt;
    return Bitmap(width, height, std::move(pixels));
}

std::vector<uint8_t> JpegCodec::encode(const Bitmap& bitmap, double quality) {
    if (bitmap.isEmpty()) return {};
    // For example, 0.5 gives 50, 0 rounds to 0 and is raised to 1, and 1.7 is clamped to 1.0 and
    // gives 100.
    const int q = std::clamp(static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)), 1, 100);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = encodeInto(bitmap, q, buffer, size);
    std::vector<uint8_t> out;
    // Bytes are copied only on success; buffer stays null when the encode fails before libjpeg
    // allocates it.
    if (ok && buffer) out.assign(buffer, buffer + size);
    // Freed on both paths, including after an error jump; freeing null does nothing.
    std::free(buffer);
    return out;
}

}  // namespace image
