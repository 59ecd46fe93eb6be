#pragma once

#include <memory>
#include <optional>

#include "ui/Control.h"

namespace ui {

// A square tick box. A tap (touch-up-inside) toggles it and then sends
// ValueChanged; setOn in code sends nothing. Colours: the tint colour draws
// the frame, onTintColor fills the box and onCheckColor draws the tick while
// it is on (no fill without onTintColor; the tick in the tint colour without
// onCheckColor, and white where it would take the fill's own colour).
class CheckBox : public Control {
    QV_VIEW_CLASS(CheckBox, Control)
public:
    static std::shared_ptr<CheckBox> make(const Rect& frame = {}) {
        return foundation::Object::create<CheckBox>(frame);
    }
    explicit CheckBox(const Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::optional<Color> c) { onTintColor_ = c; }
    std::optional<Color> onCheckColor() const { return onCheckColor_; }
    void setOnCheckColor(std::optional<Color> c) { onCheckColor_ = c; }
    bool lastChangeAnimated() const { return lastAnimated_; }

    void drawRect(const Rect& rect) override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    bool on_ = false;
    bool lastAnimated_ = false;
    std::optional<Color> onTintColor_;
    std::optional<Color> onCheckColor_;
};

}  // namespace ui
