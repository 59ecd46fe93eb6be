/*
 * Blurs a copy of the bitmap with blurLines, once along rows and once along columns per pass,
 * moving the pixels back and forth between two buffers.
 */
#include "image/BoxBlur.h"

#include <algorithm>

namespace image {

namespace {

// One pass along `count` lines of `length` samples; `step` is the distance
// between samples of a line and `lineStep` between lines (in pixels).
void blurLines(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int lines, int length, size_t step,
               size_t lineStep, int radius) {
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        const size_t base = static_cast<size_t>(line) * lineStep;
        // Indexes past either end clamp to the edge sample, which gives the edge extension.
        auto at = [&](int i, int c) {
            const int k = std::clamp(i, 0, length - 1);
            return static_cast<unsigned>(in[(base + static_cast<size_t>(k) * step) * 4 + static_cast<size_t>(c)]);
        };
        for (int c = 0; c < 4; ++c) {
            unsigned sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += at(i, c);
            for (int i = 0; i < length; ++i) {
                out[(base + static_cast<size_t>(i) * step) * 4 + static_cast<size_t>(c)] =
                    static_cast<uint8_t>((sum + static_cast<unsigned>(window) / 2) / static_cast<unsigned>(window));
                // Slides the window: adds the sample entering on the right and drops the one
                // leaving on the left.
                sum += at(i + radius + 1, c);
                sum -= at(i - radius, c);
            }
        }
    }
}

}  // namespace

Bitmap BoxBlur::apply(const Bitmap& source, int radius, int passes) {
    if (source.isEmpty() || radius <= 0 || passes <= 0) return source;
    const int w = source.width(), h = source.height();
    std::vector<uint8_t> a = source.rgba();
    std::vector<uint8_t> b(a.size());
    for (int p = 0; p < passes; ++p) {
        blurLines(a, b, h, w, 1, static_cast<size_t>(w), radius);  // rows
        // Columns read b and write back into a, so a holds each pass's result.
        blurLines(b, a, w, h, static_cast<size_t>(w), 1, radius);  // columns
    }
    return Bitmap(w, h, std::move(a));
}

}  // namespace image
