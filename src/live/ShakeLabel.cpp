/*
 * Makes a label whose text is stroked in a border colour and then filled over it, and which can
 * play a short scale "pop". The pop runs two keyframes that scale the label up and then down. When
 * they end, a spring animation returns it to the identity transform.
 */
#include "live/ShakeLabel.h"

#include "ui/AffineTransform.h"
#include "ui/GraphicsContext.h"
#include "ui/ViewAnimation.h"

namespace live {

ShakeLabel::ShakeLabel(const ui::Rect& frame) : ui::Label(frame) {}

void ShakeLabel::setBorderColor(const ui::Color& color) {
    borderColor_ = color;
    setNeedsDisplay();
}

void ShakeLabel::startAnimWithDuration(double duration) {
    // Only the completion holds a weak reference. If the label is gone by the time the keyframes
    // end, it gets no spring. The keyframe blocks use `this` directly.
    auto weak = weakSelf<ShakeLabel>();
    ui::ViewAnimation::animateKeyframes(
        duration, 0, 0,
        [this] {
            // The keyframe times are fractions of `duration`. With a duration of 1 s, the label
            // reaches the pop scale at 0.5 s and the settle scale at 1 s.
            ui::ViewAnimation::addKeyframe(0, 0.5, [this] {
                setTransform(ui::AffineTransform::makeScale(kPopScale, kPopScale));
            });
            ui::ViewAnimation::addKeyframe(0.5, 0.5, [this] {
                setTransform(ui::AffineTransform::makeScale(kSettleScale, kSettleScale));
            });
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            ui::ViewAnimation::animateWithSpring(kSpringDuration, 0, kSpringDamping, kSpringVelocity, 0, [self] {
                self->setTransform(ui::AffineTransform::identity());
            });
        });
}

void ShakeLabel::drawTextInRect(const ui::Rect& rect) {
    ui::GraphicsContext* context = ui::GraphicsContext::current();
    // Without a current context there is nothing to set a stroke on, so the text is drawn once,
    // the plain way.
    if (!context) {
        ui::Label::drawTextInRect(rect);
        return;
    }
    // The outline first, so that the fill drawn over it keeps the glyphs' own shapes crisp.
    context->saveState();
    context->setLineWidth(kOutlineWidth);
    context->setLineJoin(ui::GraphicsContext::LineJoin::Round);
    context->setStrokeColor(borderColor_);
    context->setTextDrawingMode(ui::GraphicsContext::TextDrawingMode::Stroke);
    ui::Label::drawTextInRect(rect);
    context->setTextDrawingMode(ui::GraphicsContext::TextDrawingMode::Fill);
    // The same rect is used for both passes, so the fill lands exactly on the stroked outline.
    ui::Label::drawTextInRect(rect);
    context->restoreState();
}

}  // namespace live
