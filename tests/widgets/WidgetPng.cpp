/*
 * Decodes rendered PNG bytes into a bitmap, checks that its pixel size equals the expected size,
 * and passes as soon as any pixel inside the region differs from the top-left pixel. The top-left
 * pixel is taken as the background colour. The region's bounds are rounded outward and clipped to
 * the bitmap.
 */
#include "widgets/WidgetPng.h"

#include <algorithm>
#include <cmath>

#include "ui/Image.h"

namespace widgetstest {

::testing::AssertionResult pngShowsSomethingIn(const std::vector<uint8_t>& png, ui::Size size, ui::Rect region) {
    auto picture = ui::Image::fromData(png);
    if (!picture || !picture->bitmap()) return ::testing::AssertionFailure() << "not a PNG";
    const image::Bitmap& bitmap = *picture->bitmap();
    if (bitmap.width() != static_cast<int>(size.width) || bitmap.height() != static_cast<int>(size.height)) {
        return ::testing::AssertionFailure() << "picture " << bitmap.width() << "x" << bitmap.height();
    }
    // The top-left pixel is the reference, so a widget that covers the point (0,0) changes what
    // counts as blank.
    const auto background = bitmap.pixel(0, 0);
    // Bounds round outward and are clipped: a region (10.5, 3.2, 4, 2) scans columns 10 to 14 and
    // rows 3 to 5. A region wholly outside the bitmap leaves an empty scan, which ends in failure.
    const int x0 = std::max(0, static_cast<int>(std::floor(region.minX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(region.minY())));
    const int x1 = std::min(bitmap.width(), static_cast<int>(std::ceil(region.maxX())));
    const int y1 = std::min(bitmap.height(), static_cast<int>(std::ceil(region.maxY())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The scan stops at the first pixel that differs, so one drawn pixel is enough to
            // pass.
            if (!(bitmap.pixel(x, y) == background)) return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "blank in (" << region.minX() << "," << region.minY() << ","
                                         << region.width() << "," << region.height() << ")";
}

}  // namespace widgetstest
