#pragma once

#include "ui/View.h"

namespace widgets {

// The small arrow on top of a PopoverView: a triangle from the bottom-left corner to the middle
// of the top edge to the bottom-right corner, filled white and outlined 1 pt in light grey.
class PopoverArrow : public ui::View {
    QV_VIEW_CLASS(PopoverArrow, View)
public:
    explicit PopoverArrow(const ui::Rect& frame = {});

    static ui::Color outlineColor() { return ui::Color::rgb(225 / 255.0, 226 / 255.0, 227 / 255.0); }

    void drawRect(const ui::Rect& rect) override;
};

}  // namespace widgets
