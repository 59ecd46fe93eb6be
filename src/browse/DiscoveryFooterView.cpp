/*
 * Builds the discovery footer with three tappable pictures and reports taps on them.
 * registerLayout describes the three picture views, with tags 0-2 in the order task hall, second,
 * last; load registers that layout only when it is missing. awakeFromNib attaches a tap recogniser
 * to each picture, and each tap forwards the tapped view's tag to the delegate through
 * bannerImageViewTap. layoutSubviews places one wide picture on top and two half-width ones below
 * it.
 */
#include "browse/DiscoveryFooterView.h"

#include <utility>

#include "ui/GestureRecognizer.h"
#include "ui/Image.h"
#include "ui/LayoutRegistry.h"
#include "ui/TapGestureRecognizer.h"

namespace browse {

namespace {

// The margin around and between the pictures, and the wide picture's height.
constexpr double kInset = 10;
constexpr double kWideHeight = 150;

}  // namespace

void DiscoveryFooterView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The 320 width is only a starting value; layoutSubviews works from the actual bounds.
        auto footer = b.topLevel(foundation::Object::create<DiscoveryFooterView>(ui::Rect{0, 0, 320, kHeight}));
        const std::pair<const char*, const char*> pictures[] = {
            {"firstBannerImageView", kTaskHallImage},
            {"secondBannerImageView", kSecondImage},
            {"lastBannerImageView", kLastImage},
        };
        long tag = 0;
        for (const auto& [name, image] : pictures) {
            auto view = b.add(widgets::RLKAlphaImageView::make());
            view->setImage(ui::Image::named(image));
            view->setContentMode(ui::View::ContentMode::ScaleToFill);
            // The tag is the index the delegate receives: 0 for the task hall, then 1 and 2.
            view->setTag(tag++);
            footer->addSubview(view);
            b.namedOutlet(footer, name, view);
        }
    });
}

void DiscoveryFooterView::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

std::shared_ptr<DiscoveryFooterView> DiscoveryFooterView::load() {
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return ui::LayoutRegistry::shared().load<DiscoveryFooterView>(kLayoutName);
}

DiscoveryFooterView::DiscoveryFooterView(const ui::Rect& frame) : ui::View(frame) {}

void DiscoveryFooterView::awakeFromNib() {
    // The tap closures hold the footer weakly, so they don't keep it alive.
    std::weak_ptr<DiscoveryFooterView> self = sharedSelf<DiscoveryFooterView>();
    for (const auto& picture : {firstBannerImageView(), secondBannerImageView(), lastBannerImageView()}) {
        if (!picture) continue;
        // Image views start without touch handling; without this line the taps would never arrive.
        picture->setUserInteractionEnabled(true);
        picture->addGestureRecognizer(ui::TapGestureRecognizer::make([self](ui::GestureRecognizer& tap) {
            auto footer = self.lock();
            auto view = tap.view();
            // The recogniser's own view is the tapped picture, and its tag tells which picture it
            // was.
            if (footer && view) footer->bannerImageViewTap(*view);
        }));
    }
}

void DiscoveryFooterView::bannerImageViewTap(const ui::View& tapped) {
    // With no delegate, or one that no longer exists, the tap is dropped.
    if (auto delegate = delegate_.lock()) delegate->discoveryFooterView(*this, tapped.tag());
}

void DiscoveryFooterView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The task hall across the width, the two others side by side below it.
    const auto size = bounds().size;
    // On a 320 by 330 footer: half = (320-30)/2 = 145 and lowerHeight = 330-150-30 = 150.
    const double half = (size.width - 3 * kInset) / 2;
    const double lowerHeight = size.height - kWideHeight - 3 * kInset;
    if (auto first = firstBannerImageView()) first->setFrame({kInset, kInset, size.width - 2 * kInset, kWideHeight});
    if (auto second = secondBannerImageView()) second->setFrame({kInset, 2 * kInset + kWideHeight, half, lowerHeight});
    if (auto last = lastBannerImageView()) {
        // The right picture starts one inset past the left one, at x = 20+145 = 165 on a 320-wide
        // footer.
        last->setFrame({2 * kInset + half, 2 * kInset + kWideHeight, half, lowerHeight});
    }
}

}  // namespace browse
