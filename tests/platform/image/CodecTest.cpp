/*
 * Tests the PNG and JPEG codecs and Bitmap on small synthetic images. PNG must round-trip exactly
 * and refuse bad input. Each DecodeLimits field is tried one unit below the image's own size and
 * then at exactly that size. JPEG is lossy, so it is checked for size, colour within a tolerance
 * and opaque alpha. It must also return nothing instead of aborting on damaged bytes. The Bitmap
 * test covers fromRgbx, reads outside the image and constructors given inconsistent sizes.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "image/JpegCodec.h"
#include "image/PngCodec.h"

using image::Bitmap;
using image::DecodeLimits;
using image::JpegCodec;
using image::PngCodec;

namespace {

Bitmap gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Colour rises from 0 to 255 across the image, for example x = 12 in a 13-wide image
            // gives 12·255/12 = 255. The max(1, …) keeps a one-pixel side from dividing by zero.
            b.setPixel(x, y, {static_cast<uint8_t>(x * 255 / std::max(1, w - 1)),
                              static_cast<uint8_t>(y * 255 / std::max(1, h - 1)), 128,
                              static_cast<uint8_t>(x % 2 ? 255 : 64)});
        }
    }
    return b;
}

}  // namespace

TEST(PngCodecTest, RoundTripsStraightRgbaExactly) {
    const Bitmap source = gradient(13, 7);
    const auto bytes = PngCodec::encode(source);
    ASSERT_TRUE(PngCodec::looksLikePng(bytes));
    const auto decoded = PngCodec::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, source);
    EXPECT_TRUE(PngCodec::encode(Bitmap()).empty());
}

TEST(PngCodecTest, RefusesGarbageTruncatedAndOversizedInput) {
    const auto bytes = PngCodec::encode(gradient(40, 30));
    // The first half of a 40x30 encoding stops well inside the image data.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    EXPECT_FALSE(PngCodec::decode(truncated));
    EXPECT_FALSE(PngCodec::decode(std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(PngCodec::decode(std::vector<uint8_t>{}));

    DecodeLimits narrow;
    narrow.maxDimension = 39;  // one pixel short of the width
    // Each limit is set one unit below the image's 40, 1200 pixels or encoded length, and each
    // alone must refuse the decode.
    EXPECT_FALSE(PngCodec::decode(bytes, narrow));
    DecodeLimits fewPixels;
    fewPixels.maxPixels = 40 * 30 - 1;
    EXPECT_FALSE(PngCodec::decode(bytes, fewPixels));
    DecodeLimits fewBytes;
    fewBytes.maxBytes = bytes.size() - 1;
    EXPECT_FALSE(PngCodec::decode(bytes, fewBytes));
    DecodeLimits exact;
    exact.maxDimension = 40;
    exact.maxPixels = 40 * 30;
    exact.maxBytes = bytes.size();
    // All limits equal to the image's own values pass, so each bound is inclusive.
    EXPECT_TRUE(PngCodec::decode(bytes, exact));
}

TEST(JpegCodecTest, EncodesOpaqueAndDecodesCloseToTheSource) {
    Bitmap source(32, 16);
    for (int y = 0; y < 16; ++y) {
        // The left half has alpha 10, which the JPEG output cannot keep.
        for (int x = 0; x < 32; ++x) source.setPixel(x, y, x < 16 ? Bitmap::Pixel{200, 30, 30, 10} : Bitmap::Pixel{20, 40, 220, 255});
    }
    const auto bytes = JpegCodec::encode(source, 0.9);
    ASSERT_TRUE(JpegCodec::looksLikeJpeg(bytes));
    const auto decoded = JpegCodec::decode(bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width(), 32);
    ASSERT_EQ(decoded->height(), 16);
    // The sampled pixels lie 12 and 11 columns from the colour change at x = 16, well inside each
    // half.
    for (auto [x, y] : {std::pair{4, 4}, std::pair{27, 11}}) {
        const auto want = source.pixel(x, y), got = decoded->pixel(x, y);
        EXPECT_LE(std::abs(want.r - got.r), 12) << x;
        EXPECT_LE(std::abs(want.g - got.g), 12) << x;
        EXPECT_LE(std::abs(want.b - got.b), 12) << x;
        EXPECT_EQ(got.a, 255) << "JPEG has no alpha: decoded pixels are opaque";
    }
    // Lower quality gives fewer bytes; quality is clamped to 0...1.
    EXPECT_LT(JpegCodec::encode(gradient(64, 64), 0.1).size(), JpegCodec::encode(gradient(64, 64), 1.0).size());
    // A quality of -3 still encodes, as the comment above says.
    EXPECT_FALSE(JpegCodec::encode(source, -3).empty());
    EXPECT_TRUE(JpegCodec::encode(Bitmap(), 0.5).empty());
}

TEST(JpegCodecTest, CorruptTruncatedOrOversizedBytesGiveNothingInsteadOfAborting) {
    const auto bytes = JpegCodec::encode(gradient(50, 20), 0.8);
    // Twenty bytes keep only the start of the headers.
    std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 20);
    EXPECT_FALSE(JpegCodec::decode(header));
    std::vector<uint8_t> scrambled = bytes;
    // The first two bytes, the JPEG start marker, are kept, so the damage is met inside the
    // decoder rather than at the signature check.
    for (size_t i = 2; i < 200 && i < scrambled.size(); ++i) scrambled[i] = static_cast<uint8_t>(i * 37);
    EXPECT_FALSE(JpegCodec::decode(scrambled));
    EXPECT_FALSE(JpegCodec::decode(PngCodec::encode(gradient(4, 4))));
    DecodeLimits small;
    small.maxDimension = 49;
    EXPECT_FALSE(JpegCodec::decode(bytes, small));
}

TEST(BitmapTest, RgbxBecomesOpaqueAndWrongSizedBuffersGiveEmptyBitmaps) {
    // The fourth byte of each pixel, 0 and then 77, is ignored and alpha is set to 255.
    const Bitmap b = Bitmap::fromRgbx(2, 1, {1, 2, 3, 0, 4, 5, 6, 77});
    EXPECT_EQ(b.pixel(0, 0), (Bitmap::Pixel{1, 2, 3, 255}));
    EXPECT_EQ(b.pixel(1, 0), (Bitmap::Pixel{4, 5, 6, 255}));
    EXPECT_EQ(b.pixel(2, 0), Bitmap::Pixel{}) << "outside is transparent";
    // A 2x2 bitmap needs 16 bytes, so 15 bytes gives an empty bitmap.
    EXPECT_TRUE(Bitmap(2, 2, std::vector<uint8_t>(15)).isEmpty());
    EXPECT_TRUE(Bitmap(-1, 3).isEmpty());
}
