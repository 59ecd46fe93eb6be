#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/View.h"
#include "widgets/RLKSwitchDelegate.h"

namespace widgets {

// An on/off switch: a track with a round knob on it, toggled by a tap.
//
// setOn(v, animated) moves the knob (0.2 s, or with no duration), takes the
// colours of the new position and sets the state at once; when the move
// completes with its finished flag, the delegate hears (switch, v). Every
// completed move reports, whether or not the state changed: the one that
// ends creation (to off), and the one each colour setter runs with the
// current state. A move cut short reports nothing. Owners that act on a
// report compare it with their own state.
class RLKSwitch : public ui::View {
    QV_VIEW_CLASS(RLKSwitch, ui::View)
public:
    static constexpr double kAnimationDuration = 0.2;
    // The parts' size for a switch made without a width or height.
    static constexpr double kFallbackWidth = 100;
    static constexpr double kFallbackHeight = 50;

    static std::shared_ptr<RLKSwitch> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<RLKSwitch>(frame);
    }
    explicit RLKSwitch(const ui::Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated);

    // Knob colours on and off, track colours on and off, and the knob's
    // border: each setter stores the colour and re-runs setOn with the
    // current state, animated.
    const ui::Color& onTintColor() const { return onTintColor_; }
    void setOnTintColor(const ui::Color& color);
    const ui::Color& onBackgroundColor() const { return onBackgroundColor_; }
    void setOnBackgroundColor(const ui::Color& color);
    const ui::Color& offTintColor() const { return offTintColor_; }
    void setOffTintColor(const ui::Color& color);
    const ui::Color& offBackgroundColor() const { return offBackgroundColor_; }
    void setOffBackgroundColor(const ui::Color& color);
    // The knob's border colour (none until set); hides the view's tint.
    std::optional<ui::Color> tintColor() const { return tintColor_; }
    void setTintColor(const ui::Color& color);

    // Kept for the owner; not shown.
    const std::string& onText() const { return onText_; }
    void setOnText(std::string text) { onText_ = std::move(text); }
    const std::string& offText() const { return offText_; }
    void setOffText(std::string text) { offText_ = std::move(text); }

    std::shared_ptr<RLKSwitchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RLKSwitchDelegate> delegate) { delegate_ = std::move(delegate); }

    // The knob and the track.
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }

    // A touch that ends on the switch toggles it, animated.
    void touchesEnded(const ui::TouchSet& touches) override;

protected:
    void didCreate() override;

private:
    // Stores a colour and re-runs setOn with the current state, animated.
    void recolour(ui::Color& slot, const ui::Color& color);

    bool on_ = true;
    ui::Color onTintColor_;
    ui::Color onBackgroundColor_;
    ui::Color offTintColor_;
    ui::Color offBackgroundColor_;
    std::optional<ui::Color> tintColor_;
    std::string onText_;
    std::string offText_;
    std::weak_ptr<RLKSwitchDelegate> delegate_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::View> bottomView_;
};

}  // namespace widgets
