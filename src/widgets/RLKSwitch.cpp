/*
 * Implements the switch. The constructor builds a track half the view's height and a round knob as
 * tall as the view, both vertically centred. Every state change, whether from a tap or a colour
 * setter, goes through setOn. setOn places the knob and sets the colours inside a view animation,
 * then reports to the weakly held delegate once the animation completes.
 */
#include "widgets/RLKSwitch.h"

#include "shell/BaseViewController.h"
#include "ui/ViewAnimation.h"

namespace widgets {

RLKSwitch::RLKSwitch(const ui::Rect& frame) : ui::View(frame) {
    double w = frame.width();
    double h = frame.height();
    // A zero width or height sizes only the parts at 100 x 50; the view's own frame stays as
    // given.
    if (w == 0 || h == 0) {
        w = kFallbackWidth;
        h = kFallbackHeight;
    }
    onBackgroundColor_ = onTintColor_ = shell::BaseViewController::themeColor();
    offBackgroundColor_ = offTintColor_ = ui::Color::lightGray();

    // Example: with h 50 the track is 25 pt high, centred at y 25, with a corner radius of 12.5,
    // which gives it round ends.
    bottomView_ = ui::View::make({0, 0, w, h / 2});
    bottomView_->setCenter({bottomView_->center().x, h / 2});
    bottomView_->layer()->setCornerRadius(h / 4);
    addSubview(bottomView_);

    topView_ = ui::View::make({0, 0, h, h});
    topView_->setCenter({topView_->center().x, h / 2});
    topView_->layer()->setCornerRadius(h / 2);
    addSubview(topView_);
}

void RLKSwitch::didCreate() {
    ui::View::didCreate();
    // Made on, it moves to off at once: a delegate set now hears NO.
    setOn(false, true);
}

void RLKSwitch::setOn(bool on, bool animated) {
    ui::Rect knob = topView_->frame();
    // On puts the knob against the right edge: a width of 100 with a 50-pt knob gives x 50. Off
    // gives x 0.
    knob.origin.x = on ? frame().width() - knob.width() : 0;
    std::weak_ptr<RLKSwitch> weak = weakSelf<RLKSwitch>();
    ui::ViewAnimation::animate(
        animated ? kAnimationDuration : 0,
        [this, knob, on] {  // runs at once, inside animate
            topView_->setFrame(knob);
            bottomView_->setBackgroundColor(on ? onBackgroundColor_ : offBackgroundColor_);
            topView_->setBackgroundColor(on ? onTintColor_ : offTintColor_);
        },
        [weak, on](bool finished) {
            auto self = weak.lock();
            if (!finished || !self) return;
            if (auto d = self->delegate(); d && d->switchValueChange) {
                // The callback is copied before the call, so it stays alive even if it replaces
                // the delegate's callback.
                auto callback = d->switchValueChange;
                callback(*self, on);
            }
        });
    // The state is stored as soon as animate returns, so isOn changes at once, not when the move
    // completes.
    on_ = on;
}

void RLKSwitch::recolour(ui::Color& slot, const ui::Color& color) {
    slot = color;
    setOn(on_, true);
}

void RLKSwitch::setOnTintColor(const ui::Color& color) { recolour(onTintColor_, color); }
void RLKSwitch::setOnBackgroundColor(const ui::Color& color) { recolour(onBackgroundColor_, color); }
void RLKSwitch::setOffTintColor(const ui::Color& color) { recolour(offTintColor_, color); }
void RLKSwitch::setOffBackgroundColor(const ui::Color& color) { recolour(offBackgroundColor_, color); }

void RLKSwitch::setTintColor(const ui::Color& color) {
    tintColor_ = color;
    topView_->layer()->setBorderWidth(0.5);
    topView_->layer()->setBorderColor(color);
    setOn(on_, true);
}

void RLKSwitch::touchesEnded(const ui::TouchSet&) { setOn(!on_, true); }

}  // namespace widgets
