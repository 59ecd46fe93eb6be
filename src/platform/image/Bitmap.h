#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace image {

// A decoded picture: width x height pixels of straight (not premultiplied)
// RGBA, 8 bits per component, rows top to bottom without padding.
class Bitmap {
public:
    Bitmap() = default;
    // A bitmap of the given size, every pixel transparent black.
    Bitmap(int width, int height);
    // Wraps `rgba` (width * height * 4 bytes; a shorter or longer vector gives an empty bitmap).
    Bitmap(int width, int height, std::vector<uint8_t> rgba);
    // From RGBX rows (the fourth byte ignored): every pixel becomes opaque.
    static Bitmap fromRgbx(int width, int height, const std::vector<uint8_t>& rgbx);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }
    std::vector<uint8_t>& rgba() { return rgba_; }

    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };
    // Transparent black outside the bitmap.
    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel p);

    bool operator==(const Bitmap&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace image
