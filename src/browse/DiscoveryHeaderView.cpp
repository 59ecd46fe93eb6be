/*
 * Builds the discovery table header: a banner carousel on top and the rank buttons below it on a
 * grey background. didCreate makes both children and routes button taps to the delegate with their
 * index. The header answers the carousel at first; setImageURLStringsGroup stores and shows the
 * pictures and then hands the carousel to the screen that holds the header, when that screen can
 * take it.
 */
#include "browse/DiscoveryHeaderView.h"

#include <utility>

#include "browse/RankListButton.h"
#include "shell/AppImageLoader.h"
#include "shell/ViewFrameChange.h"
#include "ui/ViewController.h"

namespace browse {

DiscoveryHeaderView::DiscoveryHeaderView(const ui::Rect& frame) : ui::View(frame) {}

void DiscoveryHeaderView::didCreate() {
    ui::View::didCreate();
    const double width = bounds().size.width;
    setBackgroundColor(ui::Color::rgb(245 / 255.0, 245 / 255.0, 245 / 255.0));

    adsView_ = webimage::BannerCarousel::make({0, 0, width, kCarouselHeight}, shell::AppImageLoader::shared());
    adsView_->setBackgroundColor(ui::Color::white());
    adsView_->setAccessibilityIdentifier("banners");
    adsView_->setDelegate(weakSelf<DiscoveryHeaderView>());
    addSubview(adsView_);

    rankButtons_ = RankListButton::load();
    // The buttons get 275-160-10 = 105 points below the carousel.
    rankButtons_->setFrame({0, kButtonsTop, width, kHeight - kCarouselHeight - 10});
    std::weak_ptr<DiscoveryHeaderView> self = weakSelf<DiscoveryHeaderView>();
    // The closure holds the header weakly and drops the tap if the header or its delegate has
    // gone.
    rankButtons_->rankListButtonClick = [self](long index) {
        auto header = self.lock();
        if (!header) return;
        if (auto delegate = header->delegate_.lock()) delegate->rankListButtonClick(*header, index);
    };
    addSubview(rankButtons_);
}

void DiscoveryHeaderView::setImageURLStringsGroup(std::vector<std::string> urls) {
    imageURLStringsGroup_ = std::move(urls);
    // The carousel is given a copy; the header keeps its own copy for imageURLStringsGroup.
    adsView_->setImageURLStringsGroup(imageURLStringsGroup_);
    // The screen answers the carousel from now on (a tap does nothing there either).
    if (auto screen = std::dynamic_pointer_cast<webimage::BannerCarouselDelegate>(
            shell::ViewFrameChange::belongViewController(*this))) {
        adsView_->setDelegate(screen);
    }
}

}  // namespace browse
