/*
 * Decodes PNG bytes from ui::render back into a bitmap to check the rendered result. facts counts
 * distinct RGBA colours and pixels that are not white. sizedAndNotBlank checks the decoded size
 * and then those counts. The showsSomethingIn overloads check the size and then look for any pixel
 * in a region that differs from a background. The background is either the picture's top-left
 * pixel or a caller's colour converted to bytes. Every check decodes the bytes itself.
 */
#include "support/RenderedPng.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>

#include "ui/Image.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

namespace qvtest {

namespace {

std::shared_ptr<const image::Bitmap> decode(const std::vector<uint8_t>& png) {
    auto picture = ui::Image::fromData(png);
    // Bytes that fail to decode give null, which hasSize reports as "not a PNG" and facts leaves
    // as all zeros.
    return picture ? picture->bitmap() : nullptr;
}

// Success when the bitmap is `size` points at one pixel per point.
::testing::AssertionResult hasSize(const image::Bitmap* bitmap, ui::Size size) {
    if (!bitmap) return ::testing::AssertionFailure() << "not a PNG";
    // Point sizes are truncated to whole pixels, so a size of 320.6 must match a 320-pixel-wide
    // picture.
    if (bitmap->width() != static_cast<int>(size.width) || bitmap->height() != static_cast<int>(size.height)) {
        return ::testing::AssertionFailure() << "picture " << bitmap->width() << "x" << bitmap->height()
                                             << ", expected " << size.width << "x" << size.height;
    }
    return ::testing::AssertionSuccess();
}

// Success when some pixel of `region` is not `background`.
::testing::AssertionResult drawnIn(const image::Bitmap& bitmap, ui::Rect region, const image::Bitmap::Pixel& background) {
    // The region is widened to whole pixels and clipped to the bitmap. For example, minX 10.5 and
    // width 2 scan x from 10 up to 13 (ceil of 12.5). A region wholly outside the bitmap scans
    // nothing and fails.
    const int x0 = std::max(0, static_cast<int>(std::floor(region.minX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(region.minY())));
    const int x1 = std::min(bitmap.width(), static_cast<int>(std::ceil(region.maxX())));
    const int y1 = std::min(bitmap.height(), static_cast<int>(std::ceil(region.maxY())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The first differing pixel ends the scan, so only a blank region costs a full pass.
            if (!(bitmap.pixel(x, y) == background)) return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "blank in (" << region.minX() << "," << region.minY() << ","
                                         << region.width() << "," << region.height() << ")";
}

}  // namespace

PngFacts RenderedPng::facts(const std::vector<uint8_t>& png) {
    PngFacts facts;
    auto bitmap = decode(png);
    if (!bitmap) return facts;
    facts.width = bitmap->width();
    facts.height = bitmap->height();
    std::set<std::tuple<uint8_t, uint8_t, uint8_t, uint8_t>> colours;
    for (int y = 0; y < bitmap->height(); ++y) {
        for (int x = 0; x < bitmap->width(); ++x) {
            const auto p = bitmap->pixel(x, y);
            colours.insert({p.r, p.g, p.b, p.a});
            // Alpha is ignored here: a transparent white pixel still counts as white, while the
            // colour set above tells colours apart by alpha too.
            if (p.r != 255 || p.g != 255 || p.b != 255) ++facts.nonWhitePixels;
        }
    }
    facts.colours = colours.size();
    return facts;
}

std::vector<uint8_t> RenderedPng::of(ui::Window& window) {
    return ui::render(window);
}

::testing::AssertionResult RenderedPng::sizedAndNotBlank(const std::vector<uint8_t>& png, ui::Size size,
                                                         std::size_t minDrawnPixels) {
    auto bitmap = decode(png);
    if (auto sized = hasSize(bitmap.get(), size); !sized) return sized;
    const PngFacts seen = facts(png);
    // A picture of a single colour, even a colour other than white, counts as blank. So does one
    // with fewer than `minDrawnPixels` pixels that are not white.
    if (seen.colours < 2 || seen.nonWhitePixels < minDrawnPixels) {
        return ::testing::AssertionFailure()
               << "blank: " << seen.colours << " colour(s), " << seen.nonWhitePixels << " pixel(s) not white";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RenderedPng::showsSomethingIn(const std::vector<uint8_t>& png, ui::Size size,
                                                         ui::Rect region) {
    auto bitmap = decode(png);
    if (auto sized = hasSize(bitmap.get(), size); !sized) return sized;
    // The top-left pixel stands for the background, so a region that includes that corner only
    // passes if some other pixel differs from it.
    return drawnIn(*bitmap, region, bitmap->pixel(0, 0));
}

::testing::AssertionResult RenderedPng::showsSomethingIn(const std::vector<uint8_t>& png, ui::Size size,
                                                         ui::Rect region, const ui::Color& background) {
    auto bitmap = decode(png);
    if (auto sized = hasSize(bitmap.get(), size); !sized) return sized;
    // Components are clamped to 0–1 and rounded to bytes, so 0.5 gives lround(127.5) = 128 and 1.2
    // gives 255.
    const auto channel = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return drawnIn(*bitmap, region,
                   {channel(background.r), channel(background.g), channel(background.b), channel(background.a)});
}

}  // namespace qvtest
