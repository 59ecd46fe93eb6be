/*
 * Tests a banner view that shows one image per URL in a paging scroll view with a row of dots,
 * reports taps to a delegate, and turns pages on a timer only while it sits in a window. The
 * fixture wires the carousel to a WebImageLoader over a FakeImageFetcher whose default reply
 * succeeds after 0.5 s. advance() moves the fake clock, so image arrival, timer ticks and page
 * animations happen on demand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/BackgroundWorkTest.h"
#include "support/TouchDriver.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "webimage/BannerCarousel.h"
#include "webimage/FakeImageFetcher.h"
#include "webimage/WebImageLoader.h"

namespace {

using webimage::BannerCarousel;
using webimage::FakeImageFetcher;
using webimage::WebImageLoader;

const std::vector<std::string> kUrls = {"https://img.example/1.png", "https://img.example/2.png",
                                        "https://img.example/3.png"};

// Delegate that records every selected page index in the order the taps arrive.
struct Selections : webimage::BannerCarouselDelegate {
    std::vector<int> indexes;
    void bannerCarouselDidSelectItemAtIndex(BannerCarousel&, int index) override { indexes.push_back(index); }
};

class BannerCarouselTest : public BackgroundWorkTest {
protected:
    std::shared_ptr<FakeImageFetcher> fetcher = std::make_shared<FakeImageFetcher>();
    // Any fetched body decodes to a 10x10 image, so every reply from the fake fetcher becomes a
    // picture.
    std::shared_ptr<WebImageLoader> loader = std::make_shared<WebImageLoader>(
        fetcher,
        [](const std::string& bytes) { return ui::Image::make(bytes, {10, 10}); },
        WebImageLoader::Options{});
    // Each page takes the full 320x160 frame, which sets the offsets used below.
    std::shared_ptr<BannerCarousel> carousel = BannerCarousel::make({0, 0, 320, 160}, loader);

    void SetUp() override {
        BackgroundWorkTest::SetUp();
        fetcher->setDefault({FakeImageFetcher::Behavior::Succeed, "picture", 0.5});
    }
    void TearDown() override {
        carousel.reset();
        BackgroundWorkTest::TearDown();
    }
    // Adding the carousel to the fixture's window and laying it out builds the pages and, when
    // there is more than one page, starts auto-scroll.
    void show() {
        window()->addSubview(carousel);
        carousel->layoutIfNeeded();
    }
};

TEST_F(BannerCarouselTest, BuildsOnePageAndOneDotPerUrlWithoutPlaceholder) {
    carousel->setImageURLStringsGroup(kUrls);
    show();
    ASSERT_EQ(carousel->pageViews().size(), 3u);
    EXPECT_EQ(carousel->pageControl()->numberOfPages(), 3);
    // Three pages side by side: 3 × 320 = 960 points wide and 160 high.
    EXPECT_EQ(carousel->scrollView()->contentSize(), (ui::Size{960, 160}));
    EXPECT_TRUE(carousel->scrollView()->isPagingEnabled());
    for (size_t i = 0; i < 3; ++i) {
        // Page i sits at x = 320 × i, that is 0, 320 and 640.
        EXPECT_EQ(carousel->pageViews()[i]->frame(), (ui::Rect{320.0 * i, 0, 320, 160}));
        EXPECT_EQ(carousel->pageViews()[i]->image(), nullptr) << "no placeholder while loading";
    }
    // One second covers the 0.5 s latency of all three fetches; the requests go out in list order.
    advance(1.0);
    for (auto& page : carousel->pageViews()) ASSERT_NE(page->image(), nullptr);
    EXPECT_EQ(fetcher->requests(), kUrls);

    // A new list replaces the pages and goes back to the first one.
    carousel->scrollView()->setContentOffset({640, 0});
    // The current page is the offset divided by the page width: 640 / 320 = 2.
    EXPECT_EQ(carousel->currentPage(), 2);
    carousel->setImageURLStringsGroup({kUrls[0]});
    EXPECT_EQ(carousel->pageViews().size(), 1u);
    EXPECT_EQ(carousel->currentPage(), 0);
    EXPECT_EQ(carousel->scrollView()->contentOffset(), (ui::Point{0, 0}));
    EXPECT_FALSE(carousel->pageControl()->showsDots());
}

TEST_F(BannerCarouselTest, TapOnAPageTellsTheCurrentDelegate) {
    carousel->setImageURLStringsGroup(kUrls);
    show();
    auto first = std::make_shared<Selections>();
    carousel->setDelegate(first);
    // Page 1 is scrolled into view before it is tapped.
    carousel->scrollView()->setContentOffset({320, 0});
    ASSERT_TRUE(qvtest::TouchDriver::tap(*carousel->pageViews()[1]));
    EXPECT_EQ(first->indexes, std::vector<int>{1});

    // Replaced: only the new delegate hears; a released one is not called.
    auto second = std::make_shared<Selections>();
    carousel->setDelegate(second);
    ASSERT_TRUE(qvtest::TouchDriver::tap(*carousel->pageViews()[1]));
    EXPECT_EQ(first->indexes.size(), 1u);
    EXPECT_EQ(second->indexes, std::vector<int>{1});
    // Once the only strong reference to the delegate is gone, the carousel still accepts a tap.
    second.reset();
    EXPECT_TRUE(qvtest::TouchDriver::tap(*carousel->pageViews()[1]));
}

TEST_F(BannerCarouselTest, AutoScrollTurnsPagesOnlyInAWindowAndWraps) {
    carousel->setImageURLStringsGroup(kUrls);
    // The carousel is not yet in a window, so no timer runs and ten seconds pass without a page
    // turn.
    EXPECT_FALSE(carousel->isAutoScrollRunning()) << "not in a window yet";
    advance(10);
    EXPECT_EQ(carousel->currentPage(), 0);

    show();
    EXPECT_TRUE(carousel->isAutoScrollRunning());
    // Just short of one interval, so no tick has happened yet.
    advance(BannerCarousel::kAutoScrollInterval - 0.1);
    EXPECT_EQ(carousel->currentPage(), 0);
    advance(0.5);  // the tick plus the 0.3 s page animation
    EXPECT_EQ(carousel->currentPage(), 1);
    EXPECT_EQ(carousel->pageControl()->currentPage(), 1);
    EXPECT_EQ(carousel->scrollView()->contentOffset(), (ui::Point{320, 0}));
    advance(BannerCarousel::kAutoScrollInterval);
    EXPECT_EQ(carousel->currentPage(), 2);
    advance(BannerCarousel::kAutoScrollInterval);
    EXPECT_EQ(carousel->currentPage(), 0) << "wraps to the first page";

    // Off-window: paused; back in: resumes.
    carousel->removeFromSuperview();
    EXPECT_FALSE(carousel->isAutoScrollRunning());
    advance(10);
    EXPECT_EQ(carousel->currentPage(), 0);
    show();
    // A fresh interval starts when the carousel re-enters the window; the extra 0.4 s covers the
    // 0.3 s animation.
    advance(BannerCarousel::kAutoScrollInterval + 0.4);
    EXPECT_EQ(carousel->currentPage(), 1);

    // Switched off, or a single page: no timer.
    carousel->setAutoScroll(false);
    EXPECT_FALSE(carousel->isAutoScrollRunning());
    carousel->setAutoScroll(true);
    carousel->setImageURLStringsGroup({kUrls[0]});
    // Auto-scroll is switched on again, but a list with a single page starts no timer.
    EXPECT_FALSE(carousel->isAutoScrollRunning());
}

// The running timer does not keep the carousel alive. After removal and release, the work drained
// by runUntilIdle lets the weak pointer expire, and later time passes with no tick.
TEST_F(BannerCarouselTest, IsFreedWithItsTimerWhenReleased) {
    carousel->setImageURLStringsGroup(kUrls);
    show();
    ASSERT_TRUE(carousel->isAutoScrollRunning());
    std::weak_ptr<BannerCarousel> weak = carousel;
    carousel->removeFromSuperview();
    carousel.reset();
    runUntilIdle();
    EXPECT_TRUE(weak.expired());
    advance(10);  // no tick reaches a freed carousel
}

// While the carousel is in a window, its superview keeps it alive; only removing it from the
// window frees it, timer included.
TEST_F(BannerCarouselTest, TeardownInWindowInvalidatesTheTimer) {
    carousel->setImageURLStringsGroup(kUrls);
    show();
    std::weak_ptr<BannerCarousel> weak = carousel;
    carousel.reset();
    EXPECT_FALSE(weak.expired()) << "the window still owns it";
    weak.lock()->removeFromSuperview();
    runUntilIdle();
    EXPECT_TRUE(weak.expired());
    advance(10);
}

}  // namespace
