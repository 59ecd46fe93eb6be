#pragma once

#include <memory>

#include "ui/Button.h"

namespace widgets {

// One box of a CorePasswordView: a button used only for drawing (a white box
// with a faint border that shows a dot per typed digit). It takes no touches,
// so they reach the password view underneath.
class CorePasswordBtn : public ui::Button {
    QV_VIEW_CLASS(CorePasswordBtn, ui::Button)
public:
    static std::shared_ptr<CorePasswordBtn> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<CorePasswordBtn>(frame);
    }
    explicit CorePasswordBtn(const ui::Rect& frame = {});
};

}  // namespace widgets
