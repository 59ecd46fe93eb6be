#include <gtest/gtest.h>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/PageControl.h"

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
    TouchDriver::tapAt(window(), {190, 118});
    TouchDriver::tapAt(window(), {190, 118});
    TouchDriver::tapAt(window(), {190, 118});  // already on the last page
    TouchDriver::tapAt(window(), {110, 118});
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
}

}  // namespace
