/*
 * Builds a paging banner view: a scroll view holding one image view per URL plus page dots, with
 * the carousel itself as the scroll view's delegate. Scroll callbacks keep current_ and the dots
 * in step with the offset and pause auto-scroll while a finger drags. updateTimer alone decides
 * whether the timer runs, and it is re-checked after any change to the pages, the window, dragging
 * or the autoScroll flag. The timer only moves the offset, and the resulting scroll callbacks
 * update the current page.
 */
#include "webimage/BannerCarousel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/Timer.h"
#include "ui/ImageView.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"
#include "webimage/WebImageLoader.h"

namespace webimage {

std::shared_ptr<BannerCarousel> BannerCarousel::make(const ui::Rect& frame,
                                                     const std::shared_ptr<WebImageLoader>& loader) {
    // The setter captures the loader weakly, so the carousel never keeps it alive; once the loader
    // is gone, setting a page's image does nothing.
    std::weak_ptr<WebImageLoader> weak = loader;
    return make(frame, [weak](const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
        if (auto l = weak.lock()) l->setImage(view, url, nullptr);
    });
}

BannerCarousel::BannerCarousel(const ui::Rect& frame, ImageSetter setter)
    : View(frame), setter_(std::move(setter)) {
    // The scroll view starts at the constructor's frame size; layoutSubviews resizes it to the
    // bounds later.
    scroll_ = ui::ScrollView::make({0, 0, frame.width(), frame.height()});
    scroll_->setPagingEnabled(true);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    scroll_->setScrollsToTop(false);
    scroll_->setClipsToBounds(true);
    addSubview(scroll_);
    dots_ = ui::PageControl::make();
    // The dots are hidden when there is only one page, and they let touches through to the pages
    // beneath.
    dots_->setHidesForSinglePage(true);
    dots_->setUserInteractionEnabled(false);
    addSubview(dots_);
}

BannerCarousel::~BannerCarousel() = default;

void BannerCarousel::didCreate() {
    View::didCreate();
    // The scroll view's delegate is a shared pointer to this carousel, so it is set here, after
    // creation, rather than in the constructor.
    scroll_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(sharedSelf<BannerCarousel>()));
}

void BannerCarousel::teardown() {
    stopTimer();
    View::teardown();
}

void BannerCarousel::setImageURLStringsGroup(std::vector<std::string> urls) {
    urls_ = std::move(urls);
    // Old pages leave the scroll view before new ones are built, so an empty list leaves no pages
    // at all.
    for (auto& page : pages_) page->removeFromSuperview();
    pages_.clear();
    std::weak_ptr<BannerCarousel> weak = weakSelf<BannerCarousel>();
    for (size_t i = 0; i < urls_.size(); ++i) {
        auto page = ui::ImageView::make();
        page->setUserInteractionEnabled(true);
        page->setClipsToBounds(true);
        page->setContentMode(ContentMode::ScaleAspectFill);
        const int index = static_cast<int>(i);
        // Each tap handler keeps its own index and only a weak pointer, so the page views do not
        // keep the carousel alive.
        page->addGestureRecognizer(ui::TapGestureRecognizer::make([weak, index](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->select(index);
        }));
        scroll_->addSubview(page);
        pages_.push_back(page);
        if (setter_) setter_(page, urls_[i]);
    }
    dots_->setNumberOfPages(numberOfPages());
    current_ = 0;
    dots_->setCurrentPage(0);
    scroll_->setContentOffset({0, 0});
    // Lays the new pages out at once instead of waiting for the next layout pass, then re-checks
    // the timer for the new page count.
    layoutSubviews();
    updateTimer();
}

void BannerCarousel::layoutSubviews() {
    const ui::Rect b = bounds();
    const double w = b.width();
    const double h = b.height();
    scroll_->setFrame({0, 0, w, h});
    // Page i sits at x = i·w. With w = 320, the third page starts at 640, and three pages make the
    // content 960 wide.
    for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->setFrame({w * static_cast<double>(i), 0, w, h});
    scroll_->setContentSize({w * static_cast<double>(pages_.size()), h});
    const ui::Size dots = ui::PageControl::sizeForNumberOfPages(numberOfPages());
    // The dots are centred on the bottom edge: w = 320 and a 60-wide control put them at x = 130.
    dots_->setFrame({(w - dots.width) / 2, h - dots.height, dots.width, dots.height});
}

void BannerCarousel::setAutoScroll(bool on) {
    autoScroll_ = on;
    updateTimer();
}

bool BannerCarousel::isAutoScrollRunning() const { return timer_ && timer_->isValid(); }

void BannerCarousel::didMoveToWindow() {
    View::didMoveToWindow();
    updateTimer();
}

void BannerCarousel::updateTimer() {
    // All four conditions must hold; a single URL, a drag under way, or a carousel outside any
    // window each stops the timer.
    const bool wanted = autoScroll_ && !dragging_ && numberOfPages() > 1 && window() != nullptr;
    if (!wanted) {
        stopTimer();
        return;
    }
    // A timer that is already valid is kept, so repeated calls do not restart its interval.
    if (isAutoScrollRunning()) return;
    std::weak_ptr<BannerCarousel> weak = weakSelf<BannerCarousel>();
    timer_ = foundation::Timer::scheduled(kAutoScrollInterval, true, [weak](foundation::Timer& t) {
        // If the carousel is gone, the timer invalidates itself on its next tick.
        if (auto self = weak.lock()) self->turnPage();
        else t.invalidate();
    });
}

void BannerCarousel::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void BannerCarousel::turnPage() {
    const int n = numberOfPages();
    if (n < 2) return;
    // Wraps from the last page to 0: with 4 pages, current 3 gives 0. The animated offset change
    // lets scrollViewDidScroll update current_.
    const int next = (current_ + 1) % n;
    scroll_->setContentOffset({scroll_->bounds().width() * next, 0}, true);
}

void BannerCarousel::select(int index) {
    if (auto d = delegate_.lock()) d->bannerCarouselDidSelectItemAtIndex(*this, index);
}

void BannerCarousel::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double w = scrollView.bounds().width();
    const int n = numberOfPages();
    if (w <= 0 || n == 0) return;
    // Rounds to the nearest page, so the index changes halfway through a swipe: offset 480 with
    // width 320 is 1.5, which rounds to 2. Clamping covers bounces past either end.
    const int page = static_cast<int>(std::lround(scrollView.contentOffset().x / w));
    current_ = std::clamp(page, 0, n - 1);
    dots_->setCurrentPage(current_);
}

void BannerCarousel::scrollViewWillBeginDragging(ui::ScrollView&) {
    dragging_ = true;
    stopTimer();
}

void BannerCarousel::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    dragging_ = false;
    // Starts a fresh timer, a full interval out, if autoScroll and the other conditions still
    // allow it.
    updateTimer();
}

}  // namespace webimage
