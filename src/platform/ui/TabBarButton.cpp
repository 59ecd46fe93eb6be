/*
 * Shows one tab bar item as an image view plus a title label that exists only while the item's
 * title is non-empty, and passes a completed tap to the enclosing tab bar. didCreate builds the
 * image view before the first refresh, because refresh uses it without a check. setSelected and
 * outside callers run refresh again, which picks the image and title colour for the current state
 * and then asks for layout. layoutSubviews places the image from its size and the item's insets,
 * and the label from the item's title offset.
 */
#include "ui/TabBarButton.h"

#include "ui/Appearance.h"
#include "ui/Image.h"
#include "ui/TabBar.h"
#include "ui/TabBarButtonLabel.h"
#include "ui/TabBarItem.h"
#include "ui/TabBarSwappableImageView.h"
#include "ui/Touch.h"

namespace ui {

namespace {
constexpr unsigned kStateNormal = 0;
constexpr unsigned kStateSelected = 4;

// Returns the colour set in the shared tab bar item appearance for this state, or empty when the
// state has no entry or its entry sets no colour, so the caller can fall back.
std::optional<Color> titleColor(unsigned state) {
    const auto& map = Appearance::tabBarItem().titleTextAttributes;
    auto it = map.find(state);
    if (it != map.end() && it->second.color) return it->second.color;
    return std::nullopt;
}
}  // namespace

TabBarButton::TabBarButton(std::shared_ptr<TabBarItem> item, size_t index) : item_(std::move(item)), index_(index) {}

void TabBarButton::didCreate() {
    View::didCreate();
    imageView_ = foundation::Object::create<TabBarSwappableImageView>();
    addSubview(imageView_);
    refresh();
}

bool TabBarButton::isKindOfClassNamed(std::string_view name) const {
    return name == "TabBarButton" || name == "UITabBarButton" || View::isKindOfClassNamed(name);
}

void TabBarButton::setSelected(bool selected) {
    // An unchanged state skips refresh, so selecting the same tab again causes no relayout.
    if (selected_ == selected) return;
    selected_ = selected;
    refresh();
}

void TabBarButton::refresh() {
    if (!item_) return;
    // The selected image is used only while the button is selected and the item has one; otherwise
    // the normal image, which may be null, is used.
    auto image = selected_ && item_->selectedImage() ? item_->selectedImage() : item_->image();
    imageView_->setImage(image);
    if (item_->title().empty()) {
        if (label_) {
            label_->removeFromSuperview();
            label_.reset();
        }
    } else {
        if (!label_) {
            label_ = foundation::Object::create<TabBarButtonLabel>();
            addSubview(label_);
        }
        label_->setText(item_->title());
        auto color = titleColor(selected_ ? kStateSelected : kStateNormal);
        // Without an appearance colour, a selected title takes the view's tint colour and a normal
        // title a fixed grey.
        if (!color) color = selected_ ? tintColor() : std::optional<Color>(Color::white(0.57));
        label_->setTextColor(color);
    }
    setNeedsLayout();
}

void TabBarButton::layoutSubviews() {
    const Rect b = bounds();
    const EdgeInsets in = item_ ? item_->imageInsets() : EdgeInsets{};
    Size size{kImageSize, kImageSize};
    if (const auto& img = imageView_->image(); img && img->size().width > 0 && img->size().height > 0) {
        size = img->size();
    }
    // With a label the image sits 4 points from the top; without one it is centred, e.g. a bounds
    // height of 49 and a 30-point image give y 9.5.
    const double imageY = label_ ? 4 : (b.height() - size.height) / 2;
    Rect image{(b.width() - size.width) / 2, imageY, size.width, size.height};
    // The insets move and resize the image rectangle as edge insets do.
    image = Rect{image.origin.x + in.left, image.origin.y + in.top, image.size.width - in.left - in.right,
                 image.size.height - in.top - in.bottom};
    imageView_->setFrame(image);
    if (label_) {
        const Offset off = item_ ? item_->titlePositionAdjustment() : Offset{};
        // The label spans the full width with its bottom 1 point above the button's bottom, then
        // moves by the title offset, e.g. a height of 49 gives y 34.
        label_->setFrame({off.horizontal, b.height() - kTitleHeight - 1 + off.vertical, b.width(), kTitleHeight});
    }
}

void TabBarButton::touchesBegan(const TouchSet&) {}

void TabBarButton::touchesMoved(const TouchSet&) {}

void TabBarButton::touchesCancelled(const TouchSet&) {}

void TabBarButton::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    // Only the first touch counts, and it must lift inside the bounds, so dragging out of the
    // button drops the tap.
    if (!bounds().contains(touches.front()->locationInView(this))) return;
    if (auto bar = std::dynamic_pointer_cast<TabBar>(superview())) bar->itemViewTapped(*this);
}

}  // namespace ui
