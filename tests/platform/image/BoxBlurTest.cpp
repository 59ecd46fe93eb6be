/*
 * Checks BoxBlur::apply against naiveBlur, a slow separable reference that averages along each row
 * and then along each column with clamped indices. The inputs are reproducible noise images,
 * including radii wider than the image and images one pixel wide or tall. A second test covers a
 * flat colour, radius 0 and the empty bitmap.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "image/BoxBlur.h"

using image::Bitmap;
using image::BoxBlur;

namespace {

// The definition, computed the slow way: every output sample is the rounded
// mean of the (2r+1) samples around it, indices clamped to the edge.
Bitmap naiveBlur(const Bitmap& src, int r) {
    const int w = src.width(), h = src.height();
    Bitmap rows(w, h), out(w, h);
    auto comp = [](const Bitmap::Pixel& p, int c) { return c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : p.a; };
    // The sample lambda maps an offset k in -r..r to a neighbouring pixel, so the same mean serves
    // both passes.
    auto mean = [&](auto sample) {
        Bitmap::Pixel p;
        uint8_t* dst[4] = {&p.r, &p.g, &p.b, &p.a};
        for (int c = 0; c < 4; ++c) {
            unsigned sum = 0;
            // The largest sum is 255 times (2r+1), for example 4335 at r = 8, which an unsigned
            // holds easily.
            for (int k = -r; k <= r; ++k) sum += comp(sample(k), c);
            *dst[c] = static_cast<uint8_t>((sum + static_cast<unsigned>(2 * r + 1) / 2) / static_cast<unsigned>(2 * r + 1));
        }
        return p;
    };
    // The horizontal pass writes into rows, and the vertical pass reads only rows. Each pass
    // rounds to 8 bits, so the reference rounds twice.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows.setPixel(x, y, mean([&](int k) { return src.pixel(std::clamp(x + k, 0, w - 1), y); }));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, mean([&](int k) { return rows.pixel(x, std::clamp(y + k, 0, h - 1)); }));
    return out;
}

Bitmap noise(int w, int h, unsigned seed) {
    Bitmap b(w, h);
    for (auto& v : b.rgba()) {
        // Each byte comes from bits 16 to 23 of a seed advanced by a multiply-and-add, so the same
        // seed always gives the same image.
        seed = seed * 1103515245u + 12345u;
        v = static_cast<uint8_t>(seed >> 16);
    }
    return b;
}

}  // namespace

TEST(BoxBlurTest, MatchesTheNaiveDefinitionForRadiiSmallerAndLargerThanTheImage) {
    struct Case { int w, h, radius; };
    // 5x4 with radius 8 clamps most samples to the edges. 1x6 makes every horizontal mean a mean
    // of one repeated value, and 16x1 does the same for the vertical pass.
    for (const Case c : {Case{9, 7, 1}, Case{9, 7, 3}, Case{5, 4, 8}, Case{1, 6, 2}, Case{16, 1, 5}}) {
        const Bitmap src = noise(c.w, c.h, static_cast<unsigned>(c.w * 31 + c.radius));
        EXPECT_EQ(BoxBlur::apply(src, c.radius), naiveBlur(src, c.radius)) << c.w << "x" << c.h << " r" << c.radius;
    }
    const Bitmap src = noise(8, 8, 7);
    EXPECT_EQ(BoxBlur::apply(src, 2, 2), naiveBlur(naiveBlur(src, 2), 2)) << "passes repeat the blur";
}

TEST(BoxBlurTest, EdgeExtensionKeepsFlatColourAndBordersUndarkened) {
    Bitmap flat(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) flat.setPixel(x, y, {10, 200, 90, 255});
    // With clamped edges every window holds the same value v, and (n·v + n/2)/n is v, so neither
    // the interior nor the borders change.
    EXPECT_EQ(BoxBlur::apply(flat, 4, 3), flat);
    const Bitmap src = noise(4, 4, 3);
    // With radius 0 each window is one sample, and (v + 0)/1 is v.
    EXPECT_EQ(BoxBlur::apply(src, 0), src) << "radius 0 is the identity";
    EXPECT_TRUE(BoxBlur::apply(Bitmap(), 3).isEmpty());
}
