/*
 * Draws a rounded tick box whose state flips on touch-up-inside. drawRect reads on_ and the
 * optional colours, and setOn asks for a redraw only when the state really changes.
 */
#include "ui/CheckBox.h"

#include <algorithm>

#include "ui/GraphicsContext.h"

namespace ui {

CheckBox::CheckBox(const Rect& frame) : Control(frame) {
    // A tap toggles the box with animated set to true and then sends ValueChanged; setOn on its
    // own sends nothing.
    addTarget(
        [](Control& sender) {
            auto& box = static_cast<CheckBox&>(sender);
            box.setOn(!box.on_, true);
            box.sendActionsForControlEvents(ControlEvent::ValueChanged);
        },
        ControlEvent::TouchUpInside);
}

void CheckBox::setOn(bool on, bool animated) {
    // This is recorded even when the state does not change.
    lastAnimated_ = animated;
    if (on_ == on) return;
    on_ = on;
    setNeedsDisplay();
}

void CheckBox::drawRect(const Rect&) {
    auto* cx = GraphicsContext::current();
    const Rect b = bounds();
    if (!cx || b.width() <= 2 || b.height() <= 2) return;
    constexpr double kLine = 1;
    const double radius = std::min(b.width(), b.height()) / 6;
    // Insetting by half the line width keeps the 1-point stroke inside the bounds; a 24×24 box
    // gets a corner radius of 4.
    const Rect frame = b.insetBy(kLine / 2, kLine / 2);
    const Color tint = tintColor().value_or(Color::defaultTint());
    // The save pairs with the restore at the end, so colours and widths set here do not leak into
    // later drawing.
    cx->saveState();
    if (on_ && onTintColor_) {
        cx->setFillColor(*onTintColor_);
        cx->beginPath();
        cx->addRoundedRect(frame, radius);
        cx->fillPath();
    }
    cx->setStrokeColor(tint);
    cx->setLineWidth(kLine);
    cx->beginPath();
    cx->addRoundedRect(frame, radius);
    cx->strokePath();
    if (on_) {
        Color tick = onCheckColor_.value_or(tint);
        // A tick the colour of its fill would not show.
        if (onTintColor_ && tick == *onTintColor_) tick = Color::white();
        cx->setStrokeColor(tick);
        // The tick's width scales with the box but is at least 1.5: a box 24 wide gives 3.
        cx->setLineWidth(std::max(1.5, b.width() / 8));
        cx->beginPath();
        cx->moveTo({b.minX() + b.width() * 0.25, b.minY() + b.height() * 0.52});
        cx->lineTo({b.minX() + b.width() * 0.43, b.minY() + b.height() * 0.70});
        cx->lineTo({b.minX() + b.width() * 0.76, b.minY() + b.height() * 0.32});
        cx->strokePath();
    }
    cx->restoreState();
}

void CheckBox::appendDebugProperties(DebugProperties& out) const {
    Control::appendDebugProperties(out);
    out.emplace_back("on", on_ ? "yes" : "no");
}

}  // namespace ui
