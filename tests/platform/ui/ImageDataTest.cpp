/*
 * Exercises loading and reading Image objects. It covers named lookups against a temporary
 * resource root with @2x scale suffixes, decode failures, filled, empty and decoded images, alpha
 * sampling in points, and stretchable cap insets drawn through a Cairo context. SetUp points the
 * main bundle's resource root at a fresh TempDir and clears the image registry, and TearDown
 * undoes both, so cached names and registrations do not carry over between tests.
 */
#include <gtest/gtest.h>

#include "foundation/Bundle.h"
#include "image/JpegCodec.h"
#include "image/PngCodec.h"
#include "support/TempDir.h"
#include "ui/CairoContext.h"
#include "ui/Image.h"

using namespace ui;
using image::Bitmap;

namespace {

Bitmap solid(int w, int h, Bitmap::Pixel p) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, p);
    return b;
}

// Copies encoded bytes into a string so that TempDir::write can store them as a file.
std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

class ImageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image::clearRegistry();
        foundation::Bundle::main().setResourceRoot(dir_.path());
    }
    void TearDown() override {
        foundation::Bundle::main().setResourceRoot("");
        Image::clearRegistry();
    }
    qvtest::TempDir dir_;
};

}  // namespace

TEST_F(ImageDataTest, NamedImagesComeFromResourcesWithScaleAndMissingOnesAreNone) {
    // 40x20 pixels with the @2x suffix becomes 20x10 points at scale 2.
    dir_.write("avatar@2x.png", bytes(image::PngCodec::encode(solid(40, 20, {1, 2, 3, 255}))));
    dir_.write("plain.png", bytes(image::PngCodec::encode(solid(7, 5, {9, 9, 9, 255}))));
    dir_.write("photo.jpg", bytes(image::JpegCodec::encode(solid(16, 8, {200, 10, 10, 255}), 0.9)));
    dir_.write("broken.png", "not a png at all");

    auto avatar = Image::namedIfExists("avatar");
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->name(), "avatar") << "an image keeps its name";
    EXPECT_EQ(avatar->size(), (Size{20, 10}));
    EXPECT_EQ(avatar->scale(), 2);
    EXPECT_TRUE(avatar->isKnown());
    ASSERT_TRUE(avatar->bitmap());
    // named() returns the same bitmap pointer, so the file is decoded once per name and then
    // shared.
    EXPECT_EQ(avatar->bitmap(), Image::named("avatar")->bitmap()) << "decoded once, shared";

    EXPECT_EQ(Image::namedIfExists("plain")->size(), (Size{7, 5}));
    EXPECT_EQ(Image::namedIfExists("plain")->scale(), 1);
    // A name with its extension finds the JPEG file directly.
    EXPECT_EQ(Image::namedIfExists("photo.jpg")->size(), (Size{16, 8}));

    EXPECT_EQ(Image::namedIfExists("missing"), nullptr);
    EXPECT_EQ(Image::namedIfExists("broken"), nullptr);
    // Each of these names is expected to give nullptr from namedIfExists rather than an unknown
    // image.
    EXPECT_EQ(Image::namedIfExists("../etc/passwd"), nullptr);
    EXPECT_EQ(Image::namedIfExists(""), nullptr);
    // named() keeps its stand-in for unknown names so screens can still ask what shows.
    EXPECT_FALSE(Image::named("missing")->isKnown());

    // Registered sizes win over files.
    Image::registerNamed("plain", {3, 3}, 3);
    // A registration made after the file was already read still takes precedence for the same
    // name.
    EXPECT_EQ(Image::namedIfExists("plain")->size(), (Size{3, 3}));
}

TEST_F(ImageDataTest, ColourEmptyAndDecodedImages) {
    auto dot = Image::filled(Color::red());
    EXPECT_EQ(dot->size(), (Size{1, 1}));
    EXPECT_EQ(dot->rasterized().pixel(0, 0), (Bitmap::Pixel{255, 0, 0, 255}));
    auto empty = Image::empty();
    EXPECT_EQ(empty->size(), (Size{0, 0}));
    EXPECT_TRUE(empty->rasterized().isEmpty());
    EXPECT_TRUE(empty->jpegData(0.8).empty());

    const auto png = image::PngCodec::encode(solid(30, 12, {0, 0, 255, 128}));
    // 30x12 pixels at scale 3 gives 10x4 points, while bitmap()->pixel still takes pixel
    // coordinates, so (5,5) is inside the 30x12 bitmap.
    auto decoded = Image::fromData(png, 3);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), (Size{10, 4}));
    EXPECT_EQ(decoded->bitmap()->pixel(5, 5), (Bitmap::Pixel{0, 0, 255, 128}));
    image::DecodeLimits tight;
    tight.maxDimension = 20;
    // A limit of 20 pixels rejects the 30-pixel-wide PNG.
    EXPECT_EQ(Image::fromData(png, 1, tight), nullptr) << "size caps apply";
    // A four-byte buffer is too short to decode and yields nullptr.
    EXPECT_EQ(Image::fromData(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0}), nullptr);
    // A resizable copy shares its content, but a second decode of the same bytes does not, so
    // sameContent compares the decoded data's identity, not its pixels.
    EXPECT_TRUE(Image::sameContent(decoded.get(), decoded->resizable({1, 1, 1, 1}).get()));
    EXPECT_FALSE(Image::sameContent(decoded.get(), Image::fromData(png).get()));

    const auto jpeg = Image::filled(Color::green(), {8, 8})->jpegData(0.7);
    ASSERT_TRUE(image::JpegCodec::looksLikeJpeg(jpeg));
    auto back = Image::fromData(jpeg);
    ASSERT_TRUE(back);
    // JPEG is lossy, so green is only checked to be above 240 rather than equal to 255.
    EXPECT_GT(back->bitmap()->pixel(4, 4).g, 240);
}

TEST_F(ImageDataTest, AlphaAtAPointUsesThePointSizeAndIsZeroOutside) {
    // 4 x 2 points at scale 2: left half opaque, right half transparent.
    Bitmap b(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) b.setPixel(x, y, {10, 10, 10, 255});
    auto image = Image::fromBitmap(b, 2);
    ASSERT_TRUE(image);
    // alphaAt takes points: (0.5,0.5) maps to pixel (1,1) in the opaque half, and (3.5,1.5) maps
    // to pixel (7,3) in the untouched half.
    EXPECT_NEAR(image->alphaAt({0.5, 0.5}), 1.0, 0.02);
    EXPECT_NEAR(image->alphaAt({3.5, 1.5}), 0.0, 0.02);
    EXPECT_EQ(image->alphaAt({-1, 0}), 0);
    // x 4 lies on the max edge of the 4-point width, so it counts as outside and gives 0.
    EXPECT_EQ(image->alphaAt({4, 0}), 0);
    EXPECT_NEAR(Image::filled(Color::white(1, 0.5), {3, 3})->alphaAt({1, 1}), 0.5, 0.01);
    // An unknown name's image reports 0 alpha everywhere.
    EXPECT_EQ(Image::named("never-registered")->alphaAt({0, 0}), 0);
}

TEST_F(ImageDataTest, CapInsetsKeepCornersAndStretchTheMiddle) {
    // 6 x 6 pixels at scale 1: a red 2-pixel frame around a blue middle.
    Bitmap b = solid(6, 6, {255, 0, 0, 255});
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) b.setPixel(x, y, {0, 0, 255, 255});
    // With 2-pixel caps on every side of a 6x6 image drawn at 30x30, the caps stay 2 wide and the
    // 2x2 blue middle stretches over 2...28, which is why (4,15) and (15,15) are blue and (28,28)
    // is in the red corner.
    auto image = Image::fromBitmap(b, 1)->resizable({2, 2, 2, 2}, Image::ResizingMode::Stretch);
    CairoContext cx(30, 30, 1);
    cx.drawImage(*image, {0, 0, 30, 30});
    const auto out = cx.toBitmap();
    EXPECT_EQ(out.pixel(0, 15).r, 255) << "left cap stays 2 wide";
    EXPECT_EQ(out.pixel(1, 15).r, 255);
    EXPECT_EQ(out.pixel(15, 15), (Bitmap::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(out.pixel(4, 15).b, 255) << "the middle stretches to the caps";
    EXPECT_EQ(out.pixel(28, 28).r, 255);
}
