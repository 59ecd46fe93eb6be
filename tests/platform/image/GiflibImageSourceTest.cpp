/*
 * Builds GIF files with qvtest::writeGif from frame descriptions and reads them through
 * GiflibImageSource. The checks cover frame counts, sizes and delays with the clamp, and
 * composited images for every disposal method, including frames partly or wholly off the screen.
 * They also cover interlaced rows, local palettes and refusal of bad input, along with the size,
 * byte, frame and total-pixel caps. The source keeps one running canvas: the framesDecoded and
 * pixelWork counters show that stepping forward decodes one frame and that rewinding replays from
 * frame 0. The last test uses FakeGifImageSource to pin down how GifFrameProperties picks a
 * playback delay.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/FakeGifImageSource.h"
#include "image/GiflibImageSource.h"
#include "support/GifWriter.h"
#include "support/TempDir.h"

namespace {

using image::Bitmap;
using image::GifFrameProperties;
using image::GiflibImageSource;

// Fixture palette (tests/support/GifWriter): 0 red, 1 green, 2 blue, 3 white.
const Bitmap::Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

using FixtureFrame = qvtest::GifFixtureFrame;
using qvtest::writeGif;

// Frame delays are in hundredths of a second, so the default 10 is 0.1 s and 7 is 0.07 s.
FixtureFrame solid(int w, int h, uint8_t index, int delay = 10) { return qvtest::solidGifFrame(w, h, index, delay); }

// Three 4x4 frames: red everywhere; a 2x2 green patch at (1,1) whose
// bottom-right pixel is transparent; a blue dot at (0,0).
std::vector<FixtureFrame> threeFrames(int middleDisposal) {
    FixtureFrame patch = solid(2, 2, 1);
    patch.left = patch.top = 1;
    // Index 3 is the patch's bottom-right pixel, (2,2) on the screen. Making it the transparent
    // index leaves the red beneath it showing.
    patch.indexes[3] = 3;
    patch.transparent = 3;
    patch.disposal = middleDisposal;
    // The third frame covers only (0,0), so (1,1) shows what the middle frame's disposal left.
    return {solid(4, 4, 0), patch, solid(1, 1, 2)};
}

TEST(GiflibImageSourceTest, ReportsFramesSizesAndDelaysWithTheClamp) {
    std::vector<FixtureFrame> frames = {solid(3, 2, 0, 0), solid(3, 2, 1, 1), solid(3, 2, 2, 2),
                                        solid(3, 2, 3, 7)};
    auto source = GiflibImageSource::createWithData(writeGif(3, 2, frames));
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->frameCount(), 4u);
    const struct {
        double unclamped, clamped;
    } expected[] = {{0, 0.1}, {0.01, 0.1}, {0.02, 0.02}, {0.07, 0.07}};
    for (size_t i = 0; i < 4; ++i) {
        auto p = source->propertiesAtIndex(i);
        ASSERT_TRUE(p) << i;
        EXPECT_EQ(p->pixelWidth, 3);
        EXPECT_EQ(p->pixelHeight, 2);
        EXPECT_DOUBLE_EQ(p->unclampedDelayTime, expected[i].unclamped) << i;
        EXPECT_DOUBLE_EQ(p->delayTime, expected[i].clamped) << i;
    }
    // Index 4 is one past the last frame, so both calls return nothing.
    EXPECT_FALSE(source->propertiesAtIndex(4));
    EXPECT_EQ(source->imageAtIndex(4), nullptr);
}

TEST(GiflibImageSourceTest, Gif87aWithoutControlBlocksHasZeroUnclampedDelay) {
    FixtureFrame f = solid(2, 2, 2);
    f.control = false;
    const std::string bytes = writeGif(2, 2, {f});
    // Without control blocks the writer emits the older GIF87a signature, which carries no delay.
    ASSERT_EQ(bytes.substr(0, 6), "GIF87a");
    auto source = GiflibImageSource::createWithData(bytes);
    ASSERT_NE(source, nullptr);
    EXPECT_DOUBLE_EQ(source->propertiesAtIndex(0)->unclampedDelayTime, 0);
    EXPECT_DOUBLE_EQ(source->propertiesAtIndex(0)->delayTime, 0.1);
    auto img = source->imageAtIndex(0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->pixel(1, 1), kBlue);
}

TEST(GiflibImageSourceTest, CompositesTransparencyAndEachDisposalMethod) {
    const struct {
        int disposal;
        // Background disposal clears the patch rectangle to transparent and previous restores the
        // red. Unspecified and do-not disposal leave the green in place.
        Bitmap::Pixel underPatch;  // (1,1) once the third frame is drawn
    } cases[] = {{DISPOSAL_UNSPECIFIED, kGreen},
                 {DISPOSE_DO_NOT, kGreen},
                 {DISPOSE_BACKGROUND, kClear},
                 {DISPOSE_PREVIOUS, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disposal);
        auto source = GiflibImageSource::createWithData(writeGif(4, 4, threeFrames(c.disposal)));
        ASSERT_NE(source, nullptr);
        auto first = source->imageAtIndex(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->width(), 4);
        EXPECT_EQ(first->pixel(3, 3), kRed);

        auto second = source->imageAtIndex(1);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->pixel(1, 1), kGreen);
        EXPECT_EQ(second->pixel(2, 2), kRed) << "transparent index shows what is below";
        EXPECT_EQ(second->pixel(0, 0), kRed);

        auto third = source->imageAtIndex(2);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->pixel(0, 0), kBlue);
        EXPECT_EQ(third->pixel(1, 1), c.underPatch);
        // (2,2) lies inside the patch rectangle, so background disposal clears it even though that
        // pixel was transparent in the patch.
        EXPECT_EQ(third->pixel(2, 2), c.disposal == DISPOSE_BACKGROUND ? kClear : kRed);
        EXPECT_EQ(third->pixel(3, 3), kRed);
        // An image handed out earlier is not changed by later frames.
        EXPECT_EQ(second->pixel(1, 1), kGreen);
    }
}

// A 3x3 frame at (2,2) on a 4x4 screen has only its top-left 2x2 on the screen. The rest is
// clipped, and pixels the frame never touches stay transparent.
TEST(GiflibImageSourceTest, CanvasStartsTransparentAndClipsFramesOutsideTheScreen) {
    FixtureFrame f = solid(3, 3, 1);
    f.left = 2;
    f.top = 2;
    auto source = GiflibImageSource::createWithData(writeGif(4, 4, {f}));
    ASSERT_NE(source, nullptr);
    auto img = source->imageAtIndex(0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->pixel(0, 0), kClear);
    EXPECT_EQ(img->pixel(1, 3), kClear);
    EXPECT_EQ(img->pixel(2, 2), kGreen);
    EXPECT_EQ(img->pixel(3, 3), kGreen);
}

TEST(GiflibImageSourceTest, CopiedFramesEqualTheImagesAndReuseTheStorageTheyAreGiven) {
    // Every disposal, frames asked in an order that replays and rewinds: the copy into a reused
    // bitmap is the image imageAtIndex gives, in the storage the bitmap had once it is large
    // enough; past the last frame nothing is written.
    for (const int disposal : {DISPOSAL_UNSPECIFIED, DISPOSE_DO_NOT, DISPOSE_BACKGROUND, DISPOSE_PREVIOUS}) {
        SCOPED_TRACE(disposal);
        const std::string bytes = writeGif(4, 4, threeFrames(disposal));
        auto copied = GiflibImageSource::createWithData(bytes);
        // A separate reference source keeps the checked source's decoding position independent of
        // the one that supplies the expected images.
        auto reference = GiflibImageSource::createWithData(bytes);
        ASSERT_NE(copied, nullptr);
        ASSERT_NE(reference, nullptr);
        Bitmap into;
        const std::uint8_t* storage = nullptr;
        // The order repeats a frame (2, 2), rewinds (2 to 0), skips ahead (0 to 2) and steps back
        // (2 to 1).
        for (const std::size_t index : {0, 1, 2, 2, 0, 2, 1}) {
            SCOPED_TRACE(index);
            ASSERT_TRUE(copied->copyImageAtIndex(index, into));
            const auto expected = reference->imageAtIndex(index);
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(into, *expected);
            // The first copy sizes the bitmap, so storage reuse is checked only from the second
            // copy onward.
            if (storage) {
                EXPECT_EQ(into.rgba().data(), storage) << "the bitmap's storage was reused";
            }
            storage = into.rgba().data();
        }
        const Bitmap before = into;
        EXPECT_FALSE(copied->copyImageAtIndex(3, into));
        EXPECT_EQ(into, before);
    }
}

TEST(GiflibImageSourceTest, DisposalOfFramesOffTheScreenTouchesOnlyTheCanvas) {
    // A red 4x4 screen, then frames lying wholly or partly past its right and bottom edges
    // with each disposal method, then a blue dot: the frames off the screen draw and clear
    // nothing, the part of a frame on it is drawn, cleared or restored as its disposal says.
    for (int disposal :
         {DISPOSAL_UNSPECIFIED, DISPOSE_DO_NOT, DISPOSE_BACKGROUND, DISPOSE_PREVIOUS}) {
        SCOPED_TRACE(disposal);
        std::vector<FixtureFrame> frames = {solid(4, 4, 0)};
        for (auto [left, top] :
             {std::pair{200, 1}, std::pair{1, 300}, std::pair{60000, 60000}, std::pair{3, 3}}) {
            FixtureFrame f = solid(3, 3, 1);
            f.left = left;
            f.top = top;
            f.disposal = disposal;
            frames.push_back(f);
        }
        frames.push_back(solid(1, 1, 2));
        auto source = GiflibImageSource::createWithData(writeGif(4, 4, frames));
        ASSERT_NE(source, nullptr);
        // The count is the red screen, four placed frames and the blue dot.
        ASSERT_EQ(source->frameCount(), 6u);
        // Index 3 is the third off-screen frame, drawn after two earlier ones whose disposal has
        // already run.
        auto offScreen = source->imageAtIndex(3);
        ASSERT_NE(offScreen, nullptr);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) EXPECT_EQ(offScreen->pixel(x, y), kRed) << x << "," << y;
        }
        auto corner = source->imageAtIndex(4);
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->pixel(3, 3), kGreen);
        EXPECT_EQ(corner->pixel(2, 3), kRed);
        auto last = source->imageAtIndex(5);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->pixel(0, 0), kBlue);
        const Bitmap::Pixel cornerAfter = disposal == DISPOSE_BACKGROUND
                                              ? kClear
                                              : (disposal == DISPOSE_PREVIOUS ? kRed : kGreen);
        EXPECT_EQ(last->pixel(3, 3), cornerAfter);
        // (2,2) stays red under every disposal, so clearing or restoring the corner frame reached
        // no pixel outside its own on-screen part.
        EXPECT_EQ(last->pixel(2, 2), kRed);
    }
}

TEST(GiflibImageSourceTest, ManyTinyFramesOnALargeScreenCostTheirOwnPixels) {
    // 1000 one-pixel frames that restore what was under them, on a 1000x1000 screen: jumping
    // to the last frame replays them all, and each one costs its own pixel, not the canvas.
    constexpr int kSide = 1000;
    constexpr int kFrames = 1000;
    std::vector<FixtureFrame> frames;
    for (int i = 0; i < kFrames; ++i) {
        FixtureFrame f = solid(1, 1, static_cast<uint8_t>(i % 3));
        f.left = i;
        f.top = i;
        // Each frame but the last restores what was under it. The last frame keeps its pixel, so
        // its colour is visible and everything it left behind can be checked.
        f.disposal = i + 1 < kFrames ? DISPOSE_PREVIOUS : DISPOSE_DO_NOT;
        frames.push_back(f);
    }
    auto source = GiflibImageSource::createWithData(writeGif(kSide, kSide, frames));
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->frameCount(), static_cast<size_t>(kFrames));
    auto last = source->imageAtIndex(kFrames - 1);
    ASSERT_NE(last, nullptr);
    // Frame 999 uses index 999 % 3 = 0, red.
    EXPECT_EQ(last->pixel(kFrames - 1, kFrames - 1), kRed);
    EXPECT_EQ(last->pixel(kFrames - 2, kFrames - 2), kClear) << "each earlier frame was taken back";
    const std::uint64_t canvas = std::uint64_t{kSide} * kSide;
    // One canvas copied out, and a few pixels per frame drawn, saved and restored.
    EXPECT_LE(source->pixelWork(), canvas + 4u * kFrames);
}

TEST(GiflibImageSourceTest, DecodesInterlacedRowsAndLocalPalettes) {
    FixtureFrame f;
    f.width = 2;
    f.height = 10;
    f.interlace = true;
    // Row r holds index r % 4 in both columns, so a row placed in the wrong interlace position
    // shows the wrong colour.
    for (int r = 0; r < 10; ++r) f.indexes.insert(f.indexes.end(), 2, static_cast<uint8_t>(r % 4));
    FixtureFrame local = solid(2, 10, 0);
    // The local palette maps index 0 to (10,20,30) instead of the global red.
    local.localPalette = {{10, 20, 30}, {0, 0, 0}};
    auto source = GiflibImageSource::createWithData(writeGif(2, 10, {f, local}));
    ASSERT_NE(source, nullptr);
    auto img = source->imageAtIndex(0);
    ASSERT_NE(img, nullptr);
    const Bitmap::Pixel byIndex[] = {kRed, kGreen, kBlue, kWhite};
    for (int r = 0; r < 10; ++r) EXPECT_EQ(img->pixel(1, r), byIndex[r % 4]) << "row " << r;
    auto second = source->imageAtIndex(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->pixel(0, 5), (Bitmap::Pixel{10, 20, 30, 255}));
}

TEST(GiflibImageSourceTest, DecodesSequentiallyOnARunningCanvas) {
    std::vector<FixtureFrame> frames;
    // Frame i is filled with index i % 4, so frame 0 is red and frame 3 is white.
    for (uint8_t i = 0; i < 6; ++i) frames.push_back(solid(2, 2, i % 4));
    auto source = GiflibImageSource::createWithData(writeGif(2, 2, frames));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->framesDecoded(), 0u) << "opening decodes no pixels";
    for (size_t k = 0; k < 6; ++k) {
        ASSERT_NE(source->imageAtIndex(k), nullptr);
        EXPECT_EQ(source->framesDecoded(), k + 1) << "frame " << k << " decoded alone";
    }
    EXPECT_NE(source->imageAtIndex(5), nullptr);
    EXPECT_EQ(source->framesDecoded(), 6u) << "the frame just shown is not decoded again";

    // Wrapping to the start replays from frame 0; skipping ahead draws the frames between.
    EXPECT_EQ(source->imageAtIndex(0)->pixel(0, 0), kRed);
    // Going back to frame 0 decodes only frame 0, so the count goes from 6 to 7.
    EXPECT_EQ(source->framesDecoded(), 7u);
    EXPECT_EQ(source->imageAtIndex(3)->pixel(0, 0), kWhite);
    // Reaching frame 3 from frame 0 decodes frames 1, 2 and 3, taking the count from 7 to 10.
    EXPECT_EQ(source->framesDecoded(), 10u);
}

TEST(GiflibImageSourceTest, UndecodableInputGivesNoSource) {
    const std::string good = writeGif(2, 2, {solid(2, 2, 0)});
    // A header with no frame yields no source, so a source always has at least one frame.
    const std::string headerOnly = writeGif(2, 2, {});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a gif", "\x89PNG\r\n\x1a\nhello"},
        {"signature only", "GIF89a"},
        {"no frame", headerOnly},
        {"cut inside the first frame", good.substr(0, good.size() - 4)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GiflibImageSource::createWithData(c.bytes), nullptr) << c.name;
    }
}

TEST(GiflibImageSourceTest, SizeByteAndFrameCapsApply) {
    // Three 40x30 frames make 1200 pixels each.
    const std::string bytes = writeGif(40, 30, {solid(40, 30, 0), solid(40, 30, 1), solid(40, 30, 2)});
    image::DecodeLimits narrow;
    narrow.maxDimension = 39;
    // As with the PNG limits, each cap is one below the file's 40, 1200 pixels or byte length, and
    // each alone refuses the whole file.
    EXPECT_EQ(GiflibImageSource::createWithData(bytes, narrow), nullptr);
    image::DecodeLimits fewPixels;
    fewPixels.maxPixels = 40 * 30 - 1;
    EXPECT_EQ(GiflibImageSource::createWithData(bytes, fewPixels), nullptr);
    image::DecodeLimits fewBytes;
    fewBytes.maxBytes = bytes.size() - 1;
    EXPECT_EQ(GiflibImageSource::createWithData(bytes, fewBytes), nullptr);

    // The third argument caps the frame count at 2 and keeps the first two frames.
    auto capped = GiflibImageSource::createWithData(bytes, {}, 2);
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(capped->frameCount(), 2u);

    // The frames' pixels together are bounded as well: later frames are left out.
    image::DecodeLimits budget;
    // 2401 pixels holds two frames (2400), while a third would bring the total to 3600, so only
    // two frames are kept.
    budget.maxAnimationPixels = 2 * 40 * 30 + 1;
    auto withinBudget = GiflibImageSource::createWithData(bytes, budget);
    ASSERT_NE(withinBudget, nullptr);
    EXPECT_EQ(withinBudget->frameCount(), 2u);
    budget.maxAnimationPixels = 40 * 30 - 1;
    // 1199 pixels is less than the first frame alone, leaving no frame and therefore no source.
    EXPECT_EQ(GiflibImageSource::createWithData(bytes, budget), nullptr);
}

TEST(GiflibImageSourceTest, KeepsTheCompleteFramesOfATruncatedFile) {
    const std::string two = writeGif(2, 2, {solid(2, 2, 0), solid(2, 2, 1)});
    // Everything up to the end of the first frame's pixels, then a cut inside the second.
    auto source = GiflibImageSource::createWithData(two.substr(0, two.size() - 5));
    ASSERT_NE(source, nullptr);
    // Only the frame whose pixels were complete is kept, and it still decodes to red.
    EXPECT_EQ(source->frameCount(), 1u);
    EXPECT_EQ(source->imageAtIndex(0)->pixel(0, 0), kRed);
}

TEST(GiflibImageSourceTest, OpensFilePathsAndFileUrls) {
    qvtest::TempDir dir;
    const std::string path = dir.write("two.gif", writeGif(2, 2, {solid(2, 2, 0), solid(2, 2, 1)}));
    auto byPath = GiflibImageSource::createWithFile(path);
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(byPath->frameCount(), 2u);
    auto byUrl = GiflibImageSource::createWithFile("file://" + path);
    ASSERT_NE(byUrl, nullptr);
    EXPECT_EQ(byUrl->imageAtIndex(1)->pixel(1, 1), kGreen);
    EXPECT_EQ(GiflibImageSource::createWithFile(dir.file("missing.gif")), nullptr);
    // A missing file and an empty path both give no source.
    EXPECT_EQ(GiflibImageSource::createWithFile(""), nullptr);
}

TEST(GifFramePropertiesTest, PlaybackDelayFallsBackFromUnclampedToDelayToOneTwentyFourth) {
    image::FakeGifImageSource source({
        image::FakeGifImageSource::frame(0, 0),
        image::FakeGifImageSource::frame(0.1, 0),
        image::FakeGifImageSource::frame(0.1, 0.005),
        image::FakeGifImageSource::frame(0.3, 0.25),
        {std::nullopt, nullptr},
    });
    ASSERT_EQ(source.frameCount(), 5u);
    // When both values are 0 the playback delay is 1/24 s. Frames 1 to 3 show that a positive
    // second value wins over the first, and the first is used when the second is 0.
    EXPECT_DOUBLE_EQ(source.propertiesAtIndex(0)->playbackDelay(), 1.0 / 24.0);
    EXPECT_DOUBLE_EQ(source.propertiesAtIndex(1)->playbackDelay(), 0.1);
    EXPECT_DOUBLE_EQ(source.propertiesAtIndex(2)->playbackDelay(), 0.005) << "no lower limit";
    EXPECT_DOUBLE_EQ(source.propertiesAtIndex(3)->playbackDelay(), 0.25);
    // The fifth frame has no properties and no image, so both lookups return nothing.
    EXPECT_FALSE(source.propertiesAtIndex(4)) << "unreadable properties";
    EXPECT_EQ(source.imageAtIndex(4), nullptr);
    EXPECT_NE(source.imageAtIndex(1), nullptr);
    // Only imageAtIndex calls are recorded, in order, so the earlier properties lookups do not
    // appear.
    EXPECT_EQ(source.requestedImages(), (std::vector<size_t>{4, 1}));

    const struct {
        double unclamped, clamped;
    } clamp[] = {{0, 0.1}, {0.01, 0.1}, {0.019, 0.1}, {0.02, 0.02}, {1.5, 1.5}};
    // The boundary is 0.02 s: 0.019 is raised to 0.1, while 0.02 and 1.5 pass through unchanged.
    for (const auto& c : clamp) EXPECT_DOUBLE_EQ(GifFrameProperties::clampDelay(c.unclamped), c.clamped);
}

}  // namespace
