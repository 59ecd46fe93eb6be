#pragma once

#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/TextField.h"

namespace widgets {

// A text field with a small title on its right (a unit, "元") and no edit
// menu at all: no copy, paste or select.
class QXTextField : public ui::TextField {
    QV_VIEW_CLASS(QXTextField, ui::TextField)
public:
    static constexpr double kTitleFontSize = 12;
    // The box the title is measured in.
    static constexpr double kTitleMaxWidth = 99;
    static constexpr double kTitleMaxHeight = 12;
    static constexpr double kTitleHeight = 14;
    static constexpr double kTitleExtraWidth = 5;

    static std::shared_ptr<QXTextField> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<QXTextField>(frame);
    }
    explicit QXTextField(const ui::Rect& frame = {});

    // A right-aligned 12-pt black label of the title's width + 5 and 14 pt
    // high becomes the right view, always shown.
    void setRightViewWithTitle(const std::string& title);

    // The inherited place, 1 pt higher.
    ui::Rect rightViewRectForBounds(const ui::Rect& bounds) const override;
    bool canPerformAction(EditAction action) override;
};

}  // namespace widgets
