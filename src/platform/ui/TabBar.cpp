/*
 * Builds the tab bar. didCreate puts a background view at subview 0 and applies the Appearance
 * registry; setItems rebuilds one TabBarButton per item, and layoutSubviews gives each an equal
 * share of the width. The selection is an optional index pushed into each button's selected flag.
 * Taps come back through itemViewTapped and reach the container via tapHandler_ only for enabled
 * items.
 */
#include "ui/TabBar.h"

#include "ui/Appearance.h"
#include "ui/Screen.h"
#include "ui/TabBarButton.h"
#include "ui/TabBarItem.h"

namespace ui {

TabBar::TabBar()
    : TabBar(Rect{0, Screen::main().size().height - kHeight, Screen::main().size().width, kHeight}) {}

TabBar::TabBar(const Rect& frame) : View(frame) {}

void TabBar::didCreate() {
    View::didCreate();
    backgroundView_ = View::make(bounds());
    backgroundView_->setAccessibilityIdentifier("TabBarBackground");
    // The background takes no touches, and autoresizing keeps it the size of the bounds.
    backgroundView_->setUserInteractionEnabled(false);
    backgroundView_->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    insertSubview(backgroundView_, 0);
    applyAppearance();
}

void TabBar::applyAppearance() {
    const auto& look = Appearance::tabBar();
    // Registry values are applied once per bar, so later calls do not overwrite values set since;
    // the extra background view is checked separately.
    if (!appearanceApplied_) {
        if (look.backgroundColor) setBackgroundColor(look.backgroundColor);
        if (look.backgroundImage) backgroundImage_ = *look.backgroundImage;
        if (look.shadowImage) shadowImage_ = *look.shadowImage;
        if (look.tintColor) setTintColor(look.tintColor);
        if (look.barTintColor) barTintColor_ = look.barTintColor;
        appearanceApplied_ = true;
    }
    // An expired pointer means no extra view was added or it has been destroyed; in either case
    // the factory is asked again.
    if (look.backgroundView && extraBackground_.expired()) {
        if (auto extra = look.backgroundView(*this)) {
            insertSubview(extra, 1);
            extraBackground_ = extra;
        }
    }
}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    items_ = std::move(items);
    for (size_t i = 0; i < items_.size(); ++i) {
        auto button = foundation::Object::create<TabBarButton>(items_[i], i);
        buttons_.push_back(button);
        addSubview(button);
    }
    // A selection past the new item count is dropped; re-applying it marks the new buttons.
    if (selected_ && *selected_ >= items_.size()) selected_.reset();
    setSelectedIndex(selected_);
    setNeedsLayout();
}

std::shared_ptr<TabBarItem> TabBar::selectedItem() const {
    return selected_ && *selected_ < items_.size() ? items_[*selected_] : nullptr;
}

void TabBar::setSelectedIndex(std::optional<size_t> index) {
    selected_ = index;
    for (auto& b : buttons_) b->setSelected(index && b->index() == *index);
}

void TabBar::itemViewTapped(const TabBarButton& button) {
    // Taps on disabled items are ignored; a button with no item still forwards its index.
    if (button.item() && !button.item()->isEnabled()) return;
    if (tapHandler_) tapHandler_(button.index());
}

void TabBar::layoutSubviews() {
    const Rect b = bounds();
    backgroundView_->setFrame(b);
    if (buttons_.empty()) return;
    // Bounds 375 wide with 5 buttons give each a width of 75.
    const double width = b.width() / static_cast<double>(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame({static_cast<double>(i) * width, 0, width, b.height()});
    }
}

}  // namespace ui
