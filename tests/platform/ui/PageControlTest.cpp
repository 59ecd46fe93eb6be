/*
 * Tests the dot page indicator. It checks how the current page is clamped to the page count and
 * when the dots show. It checks that a tap on either half steps one page and raises ValueChanged
 * only on a real change, and where the dots are drawn in their tints. Sizes follow 7-point dots
 * with 9-point gaps in a 37-point-tall control.
 */
#include <gtest/gtest.h>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "image/Bitmap.h"
#include "ui/PageControl.h"
#include "ui/Renderer.h"

using namespace ui;
using qvtest::TouchDriver;

namespace {

class PageControlTest : public UiTest {};

TEST_F(PageControlTest, CurrentPageStaysInRangeAndTintsAreKept) {
    auto dots = PageControl::make();
    EXPECT_EQ(dots->numberOfPages(), 0);
    EXPECT_EQ(dots->currentPage(), 0);
    dots->setCurrentPage(3);
    EXPECT_EQ(dots->currentPage(), 0);
    EXPECT_FALSE(dots->showsDots());

    dots->setNumberOfPages(5);
    dots->setCurrentPage(4);
    EXPECT_EQ(dots->currentPage(), 4);
    dots->setCurrentPage(-2);
    EXPECT_EQ(dots->currentPage(), 0);
    dots->setCurrentPage(3);
    // With 2 pages the last index is 1, so the current page 3 is pulled down to 1.
    dots->setNumberOfPages(2);
    EXPECT_EQ(dots->currentPage(), 1);

    dots->setNumberOfPages(1);
    EXPECT_TRUE(dots->showsDots());
    dots->setHidesForSinglePage(true);
    EXPECT_FALSE(dots->showsDots());

    EXPECT_FALSE(dots->pageIndicatorTintColor());
    dots->setPageIndicatorTintColor(Color::white(1, 0.5));
    dots->setCurrentPageIndicatorTintColor(Color::rgb(1, 0, 0));
    EXPECT_EQ(dots->pageIndicatorTintColor(), Color::white(1, 0.5));
    EXPECT_EQ(dots->currentPageIndicatorTintColor(), Color::rgb(1, 0, 0));

    EXPECT_EQ(PageControl::sizeForNumberOfPages(3), (Size{3 * 7 + 2 * 9, 37}));
    EXPECT_EQ(PageControl::sizeForNumberOfPages(0), (Size{0, 37}));
}

TEST_F(PageControlTest, TapsOnEitherHalfStepOnePageAndReportRealChanges) {
    auto dots = PageControl::make({{100, 100}, {100, 37}});
    window()->addSubview(dots);
    dots->setNumberOfPages(3);
    std::vector<int> seen;
    dots->addTarget([&](Control& c) { seen.push_back(static_cast<PageControl&>(c).currentPage()); },
                    ControlEvent::ValueChanged);
    // The control spans x 100 to 200, so x 190 falls in the right half and steps forward, and x
    // 110 falls in the left half and steps back.
    TouchDriver::tapAt(window(), {190, 118});
    TouchDriver::tapAt(window(), {190, 118});
    TouchDriver::tapAt(window(), {190, 118});  // already on the last page
    TouchDriver::tapAt(window(), {110, 118});
    // The third tap leaves page 2 unchanged and so adds no entry.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
}

TEST_F(PageControlTest, DotsAreDrawnCentredInTheBoundsInTheirTints) {
    // 3 dots: 39 points wide, centred in a 59 x 37 control, so they start at x 10.
    auto dots = PageControl::make({0, 0, 59, 37});
    dots->setNumberOfPages(3);
    dots->setCurrentPage(1);
    dots->setPageIndicatorTintColor(Color::black());
    dots->setCurrentPageIndicatorTintColor(Color::red());
    const auto bitmap = Renderer::renderBitmap(*dots);
    using Pixel = image::Bitmap::Pixel;
    const Pixel black{0, 0, 0, 255}, red{255, 0, 0, 255}, white{255, 255, 255, 255};
    // Dot centres at 10 + 3.5 + 16 k, y 18.5.
    EXPECT_EQ(bitmap.pixel(13, 18), black);
    EXPECT_EQ(bitmap.pixel(29, 18), red);
    EXPECT_EQ(bitmap.pixel(45, 18), black);
    // The black and red checks hit pixels 13, 29 and 45, which hold the centres 13.5, 29.5 and
    // 45.5. The white points fall before the first dot, in the gap from 17 to 26 between the first
    // two dots, after the last dot ends at 49, and above the middle dot.
    for (auto [x, y] : {std::pair{5, 18}, std::pair{21, 18}, std::pair{53, 18}, std::pair{29, 5}}) {
        EXPECT_EQ(bitmap.pixel(x, y), white) << x << ", " << y;
    }

    // One page with hidesForSinglePage: nothing drawn.
    dots->setNumberOfPages(1);
    dots->setHidesForSinglePage(true);
    const auto hidden = Renderer::renderBitmap(*dots);
    EXPECT_EQ(hidden.pixel(29, 18), white);
}

}  // namespace
