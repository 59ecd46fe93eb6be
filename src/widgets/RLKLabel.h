#pragma once

#include <cstdint>
#include <memory>

#include "ui/Label.h"

namespace widgets {

// A label that places its text by an alignment type, keeping the size the
// plain label gives it (R, the inherited text rect in the bounds B):
//   0 top left, 1 top right, 2 bottom left, 3 bottom right,
//   4, 5 centred horizontally, and vertically too (no screen uses them),
//   6 at the left edge, vertically as inherited (centred),
//   7 at the top edge, horizontally as inherited,
//   8 centred both ways; any other type: as inherited.
// It draws its text where the rule says.
class RLKLabel : public ui::Label {
    QV_VIEW_CLASS(RLKLabel, ui::Label)
public:
    enum AlignmentType : int64_t {
        TopLeft = 0,
        TopRight = 1,
        BottomLeft = 2,
        BottomRight = 3,
        CenterHorizontally = 4,
        CenterHorizontallyToo = 5,
        Left = 6,
        Top = 7,
        Center = 8,
    };

    static std::shared_ptr<RLKLabel> make(const ui::Rect& frame = {}, int64_t type = Left) {
        return foundation::Object::create<RLKLabel>(frame, type);
    }
    static std::shared_ptr<RLKLabel> labelWithAlignmentType(int64_t type) {
        return foundation::Object::create<RLKLabel>(ui::Rect{}, type);
    }
    explicit RLKLabel(const ui::Rect& frame = {}, int64_t type = Left);

    int64_t textAlignmentType() const { return textAlignmentType_; }
    void setTextAlignmentType(int64_t type);

    ui::Rect textRectForBounds(const ui::Rect& bounds, int numberOfLines) const override;
    void drawTextInRect(const ui::Rect& rect) override;

private:
    int64_t textAlignmentType_;
};

}  // namespace widgets
