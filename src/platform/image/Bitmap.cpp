/*
 * Builds bitmaps and reads or writes single pixels; a bad size leaves the bitmap empty, and pixel
 * access outside it does nothing.
 */
#include "image/Bitmap.h"

namespace image {

Bitmap::Bitmap(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    rgba_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Bitmap::Bitmap(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0) return;
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
}

Bitmap Bitmap::fromRgbx(int width, int height, const std::vector<uint8_t>& rgbx) {
    Bitmap b(width, height, rgbx);
    // Byte 3 of every pixel is alpha; a size mismatch leaves rgba_ empty and this loop does
    // nothing.
    for (size_t i = 3; i < b.rgba_.size(); i += 4) b.rgba_[i] = 255;
    return b;
}

Bitmap::Pixel Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Pixel (x, y) starts at byte (y * width + x) * 4, e.g. (1, 2) in a 3-wide bitmap is byte 28.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
}

void Bitmap::setPixel(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    rgba_[i] = p.r;
    rgba_[i + 1] = p.g;
    rgba_[i + 2] = p.b;
    rgba_[i + 3] = p.a;
}

}  // namespace image
