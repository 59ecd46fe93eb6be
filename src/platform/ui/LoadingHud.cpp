/*
 * Builds an overlay holding a square indicator view and a centred label, and lays both out as one
 * block centred vertically in its bounds. It keeps touches to itself by answering itself from
 * hitTest, ignoring touch events and refusing ancestor gesture recognisers. The indicator colour
 * is kept in indicatorColor_ as well as on the view, so the getter answers the last colour set.
 */
#include "ui/LoadingHud.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kIndicatorSide = 37;
constexpr double kGap = 8;
}  // namespace

LoadingHud::LoadingHud(const Rect& frame, std::string text) : View(frame) {
    setBackgroundColor(Color::clear());
    indicator_ = View::make({{0, 0}, {kIndicatorSide, kIndicatorSide}});
    indicator_->setTintColor(indicatorColor_);
    // The indicator takes no touches of its own; hitTest answers the hud for the whole area
    // anyway.
    indicator_->setUserInteractionEnabled(false);
    addSubview(indicator_);
    label_ = Label::make();
    label_->setFont(Font::systemFont(14));
    label_->setTextAlignment(TextAlignment::Center);
    label_->setText(std::move(text));
    addSubview(label_);
}

void LoadingHud::setText(std::string text) {
    label_->setText(std::move(text));
    // New text can change the label's height, which moves both subviews.
    setNeedsLayout();
}

void LoadingHud::setIndicatorColor(const Color& color) {
    indicatorColor_ = color;
    indicator_->setTintColor(color);
}

void LoadingHud::showOnView(const std::shared_ptr<View>& view) {
    if (!view) return;
    // A hud with no positive width or height takes the target's bounds; one that has a frame keeps
    // it.
    if (frame().size.width <= 0 || frame().size.height <= 0) setFrame(view->bounds());
    if (superview().get() != view.get()) removeFromSuperview();
    // sharedSelf needs the hud to be owned by a shared_ptr, as make() provides.
    view->addSubview(sharedSelf<View>());
    view->bringSubviewToFront(this);
}

void LoadingHud::hide() { removeFromSuperview(); }

std::shared_ptr<View> LoadingHud::hitTest(Point point) {
    // A hidden, non-interactive or nearly transparent hud, or a point outside it, lets the touch
    // reach the views beneath.
    if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01 || !pointInside(point)) return nullptr;
    // The whole overlay answers, whatever lies in it.
    return sharedSelf<View>();
}

bool LoadingHud::allowsAncestorGestureRecognizer(const GestureRecognizer&) const { return false; }

void LoadingHud::layoutSubviews() {
    const Rect b = bounds();
    Size textSize = label_->sizeThatFits({b.size.width, 0});
    // The label never gets wider than the hud, so its centred x is never negative.
    textSize.width = std::min(textSize.width, b.size.width);
    // Example: bounds 200 x 300, text height 17: total = 37 + 8 + 17 = 62, top = 119, indicator at
    // (81.5, 119), label at y 164. Empty text gives total 37 and top 131.5.
    const double total = kIndicatorSide + (label_->text().empty() ? 0 : kGap + textSize.height);
    const double top = (b.size.height - total) / 2;
    indicator_->setFrame({{(b.size.width - kIndicatorSide) / 2, top}, {kIndicatorSide, kIndicatorSide}});
    label_->setFrame({{(b.size.width - textSize.width) / 2, top + kIndicatorSide + kGap}, textSize});
}

void LoadingHud::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    // Adds the message text under the key "hud" after the base view's properties.
    out.emplace_back("hud", label_->text());
}

}  // namespace ui
