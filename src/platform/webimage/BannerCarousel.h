#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/ScrollViewDelegate.h"
#include "ui/View.h"
#include "webimage/BannerCarouselDelegate.h"

namespace foundation {
class Timer;
}

namespace ui {
class GestureRecognizer;
class ImageView;
class PageControl;
class ScrollView;
}  // namespace ui

namespace webimage {

class WebImageLoader;

// A row of banner pictures, one per page of a horizontally paging scroll
// view, with page dots below and a timer that turns the pages.
//
// Pictures: setImageURLStringsGroup rebuilds the pages, one image view per
// URL, each loaded through the image setter without a placeholder (a page
// stays empty until its picture arrives), and goes back to page 0.
//
// Selection: a tap on a page calls the delegate's
// bannerCarouselDidSelectItemAtIndex with that page's index. The delegate
// is held weakly and may be replaced at any time.
//
// Auto-scroll: with two or more pages, while the carousel is in a window,
// a repeating timer (kAutoScrollInterval, 3 s of run-loop time) moves to the
// next page with the scroll view's animation, from the last page back to
// the first. The timer stops when the carousel leaves its window and while
// the user drags, restarts on the way back (a full interval later), and is
// invalidated on teardown; it holds the carousel only weakly.
class BannerCarousel : public ui::View, public ui::ScrollViewDelegate {
    QV_VIEW_CLASS(BannerCarousel, View)
public:
    static constexpr double kAutoScrollInterval = 3.0;

    // Starts loading `url` into `view` (null placeholder).
    using ImageSetter = std::function<void(const std::shared_ptr<ui::ImageView>& view, const std::string& url)>;

    static std::shared_ptr<BannerCarousel> make(const ui::Rect& frame, ImageSetter setter) {
        return foundation::Object::create<BannerCarousel>(frame, std::move(setter));
    }
    // Loads through `loader`, held weakly (nothing loads once it is gone).
    static std::shared_ptr<BannerCarousel> make(const ui::Rect& frame, const std::shared_ptr<WebImageLoader>& loader);

    BannerCarousel(const ui::Rect& frame, ImageSetter setter);
    ~BannerCarousel() override;

    const std::vector<std::string>& imageURLStringsGroup() const { return urls_; }
    void setImageURLStringsGroup(std::vector<std::string> urls);

    void setDelegate(std::weak_ptr<BannerCarouselDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<BannerCarouselDelegate> delegate() const { return delegate_.lock(); }

    bool autoScroll() const { return autoScroll_; }
    void setAutoScroll(bool on);
    // Whether the auto-scroll timer is running now.
    bool isAutoScrollRunning() const;

    int numberOfPages() const { return static_cast<int>(urls_.size()); }
    // The page nearest the scroll offset (0 with no pages).
    int currentPage() const { return current_; }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scroll_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return dots_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& pageViews() const { return pages_; }

    void layoutSubviews() override;
    void didMoveToWindow() override;

    // ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

protected:
    void didCreate() override;
    void teardown() override;

private:
    void select(int index);
    void turnPage();
    void updateTimer();
    void stopTimer();

    ImageSetter setter_;
    std::vector<std::string> urls_;
    std::vector<std::shared_ptr<ui::ImageView>> pages_;
    std::shared_ptr<ui::ScrollView> scroll_;
    std::shared_ptr<ui::PageControl> dots_;
    std::weak_ptr<BannerCarouselDelegate> delegate_;
    std::shared_ptr<foundation::Timer> timer_;
    bool autoScroll_ = true;
    bool dragging_ = false;
    int current_ = 0;
};

}  // namespace webimage
