#include "ui/CheckBox.h"

namespace ui {

CheckBox::CheckBox(const Rect& frame) : Control(frame) {
    addTarget(
        [](Control& sender) {
            auto& box = static_cast<CheckBox&>(sender);
            box.setOn(!box.on_, true);
            box.sendActionsForControlEvents(ControlEvent::ValueChanged);
        },
        ControlEvent::TouchUpInside);
}

void CheckBox::setOn(bool on, bool animated) {
    lastAnimated_ = animated;
    if (on_ == on) return;
    on_ = on;
    setNeedsDisplay();
}

void CheckBox::appendDebugProperties(DebugProperties& out) const {
    Control::appendDebugProperties(out);
    out.emplace_back("on", on_ ? "yes" : "no");
}

}  // namespace ui
