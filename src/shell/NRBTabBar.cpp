/*
 * Lays out the main tab bar around the registered centre button and sends touches to it or to the
 * tab items. On creation the bar adopts the button and reports item-width changes as a
 * notification. Each layout pass recomputes the shared item width, places the button, settles the
 * centre index in the registry, shifts the item views past the button and keeps them in
 * tabBarButtonArray_. updateImageOffset and hitTest then read that list. The button only counts
 * while this bar is its superview and the registry still names it.
 */
#include "shell/NRBTabBar.h"

#include <algorithm>
#include <string>

#include "foundation/NamedException.h"
#include "foundation/NotificationCenter.h"
#include "shell/NRBPlusButton.h"
#include "shell/NRBTabBarController.h"
#include "shell/TabBarRegistry.h"
#include "ui/TabBarButton.h"

namespace shell {

namespace {
// Class names, matched with isKindOfClassNamed, that find the toolkit's item views and the parts
// inside them.
constexpr const char* kItemViewClass = "UITabBarButton";
constexpr const char* kItemLabelClass = "UITabBarButtonLabel";
constexpr const char* kItemImageClass = "UITabBarSwappableImageView";
// The toolkit refuses touches below this alpha; the bar refuses them at it too.
constexpr double kTransparentAlpha = 0.01;
}  // namespace

void NRBTabBar::didCreate() {
    ui::TabBar::didCreate();
    auto& registry = TabBarRegistry::shared();
    if (registry.plusButton()) {
        plusButton_ = registry.plusButton();
        // Adding the shared button here moves it off any earlier bar, whose heldPlusButton then
        // answers null.
        addSubview(plusButton_);
    }
    tabBarItemWidth.set(registry.itemWidth());
    std::weak_ptr<NRBTabBar> weak = weakSelf<NRBTabBar>();
    // The closure holds the bar weakly, so the bar's own property does not keep the bar alive.
    tabBarItemWidth.addObserver(weak, [weak](double, double) {
        if (auto self = weak.lock()) {
            foundation::NotificationCenter::defaultCenter().post(kItemWidthDidChangeNotification, self);
        }
    });
}

std::shared_ptr<NRBPlusButton> NRBTabBar::heldPlusButton() const {
    if (!plusButton_ || plusButton_ != TabBarRegistry::shared().plusButton()) return nullptr;
    return plusButton_->superview().get() == this ? plusButton_ : nullptr;
}

std::vector<std::shared_ptr<ui::View>> NRBTabBar::sortedItemViews() const {
    std::vector<std::shared_ptr<ui::View>> items;
    for (const auto& view : subviews()) {
        if (view->isKindOfClassNamed(kItemViewClass)) items.push_back(view);
    }
    // Stable, so item views at equal x keep their subview order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->frame().minX() < b->frame().minX(); });
    return items;
}

void NRBTabBar::layoutSubviews() {
    ui::TabBar::layoutSubviews();
    auto& registry = TabBarRegistry::shared();
    const ui::Rect b = bounds();
    // Named for automation ("tap #tab1"): the item views are rebuilt with the tabs.
    for (const auto& item : itemViews()) {
        if (item->accessibilityIdentifier().empty())
            item->setAccessibilityIdentifier("tab" + std::to_string(item->index() + 1));
    }
    if (registry.tabsCount() > 0) {
        // Example: a bar 375 wide with a 64-wide button and 4 tabs gives (375 - 64) / 4 = 77.75;
        // with no tabs the earlier width stays.
        const double width = (b.width() - registry.plusButtonWidth()) / static_cast<double>(registry.tabsCount());
        registry.setItemWidth(width);
        tabBarItemWidth.set(width);
    }
    auto button = heldPlusButton();
    if (!button) return;

    const auto& hooks = registry.plusButtonClass();
    const double barHeight = b.height();
    const double buttonHeight = button->frame().height();
    double multiplier = 0.5;
    if (hooks.multiplerInCenterY) {
        multiplier = hooks.multiplerInCenterY();
    } else if (buttonHeight > barHeight && barHeight > 0) {
        // Example: a bar 49 high with a button 57 high gives (24.5 - 4) / 49, which puts the
        // centre at y 20.5 and the button's top 8 above the bar.
        multiplier = (barHeight * 0.5 - (buttonHeight - barHeight) * 0.5) / barHeight;
    }
    button->setCenter({b.width() * 0.5, barHeight * multiplier});

    const double itemWidth = registry.itemWidth();
    std::size_t centreIndex = 0;
    if (hooks.indexOfPlusButtonInTabBar) {
        centreIndex = hooks.indexOfPlusButtonInTabBar();
        ui::Rect frame = button->frame();
        // The class's index also moves the button's left edge to that slot, replacing the centred
        // x while y stays.
        frame.origin.x = static_cast<double>(centreIndex) * itemWidth;
        button->setFrame(frame);
    } else {
        if (registry.tabsCount() % 2 != 0) {
            // Without a class index the middle must fall between two tabs, so an odd count throws
            // here, during layout.
            throw foundation::NamedException(NRBTabBarController::kExceptionName, NRBTabBarController::kOddCountReason);
        }
        centreIndex = registry.tabsCount() / 2;
    }
    registry.setPlusButtonIndex(centreIndex);

    auto items = sortedItemViews();
    // The centre screen's own item view would sit under the button. It is taken out of the list,
    // so it is neither moved nor hit-tested.
    if (registry.plusChildViewController() && centreIndex < items.size()) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(centreIndex));
    }
    tabBarButtonArray_ = items;
    updateImageOffset();

    for (std::size_t i = 0; i < items.size(); ++i) {
        ui::Rect frame = items[i]->frame();
        frame.origin.x = static_cast<double>(i) * itemWidth;
        // Continuing 77.75 with centre index 2, the items land at x 0, 77.75, 219.5 and 297.25,
        // and the last ends at 375.
        if (i >= centreIndex) frame.origin.x += registry.plusButtonWidth();
        frame.size.width = itemWidth;
        items[i]->setFrame(frame);
    }
    // Keeps the button above the item views that now lie around it.
    bringSubviewToFront(button.get());
}

void NRBTabBar::updateImageOffset() {
    if (tabBarButtonArray_.empty()) return;
    const auto& first = tabBarButtonArray_.front();
    // Its image's size as the item shows it, not as it was before the item's own layout.
    first->layoutIfNeeded();
    double offset = 0;
    for (const auto& part : first->subviews()) {
        // A title label anywhere among the first item's parts leaves the offset untouched, even
        // after its image was seen.
        if (part->isKindOfClassNamed(kItemLabelClass)) return;
        if (part->isKindOfClassNamed(kItemImageClass)) {
            // Example: a bar 49 high with an image 25 high gives 6; a result of zero keeps the old
            // offset.
            offset = (bounds().height() - part->frame().height()) * 0.25;
            if (offset == 0) return;
        }
    }
    if (offset != 0) imageOffset_.set(offset);
}

std::shared_ptr<ui::View> NRBTabBar::itemViewAt(ui::Point point) const {
    // Before the first layout pass the list is empty, so the item views are found and sorted
    // afresh.
    const auto& items = tabBarButtonArray_.empty() ? sortedItemViews() : tabBarButtonArray_;
    for (const auto& item : items) {
        if (item->frame().contains(point)) return item;
    }
    return nullptr;
}

std::shared_ptr<ui::View> NRBTabBar::hitTest(ui::Point point) {
    if (isHidden() || alpha() <= kTransparentAlpha || !isUserInteractionEnabled()) return nullptr;
    if (auto button = heldPlusButton()) {
        if (button->frame().contains(point)) return button;
        // Above the bar only the button takes touches. From the bar's top down, a point goes to
        // whichever item view contains it.
        if (point.y < 0) return nullptr;
        return itemViewAt(point);
    }
    // Without the button, any point outside the bar is refused.
    if (!bounds().contains(point)) return nullptr;
    return itemViewAt(point);
}

}  // namespace shell
