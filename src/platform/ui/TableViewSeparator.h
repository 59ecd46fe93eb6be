#pragma once

#include <memory>

#include "ui/View.h"

namespace ui {

// The hairline a table draws along the bottom of each row: a plain filled
// view inside the cell, placed by the cell from its separator inset. It takes
// no touches.
class TableViewSeparator : public View {
    QV_VIEW_CLASS(TableViewSeparator, View)
public:
    static std::shared_ptr<TableViewSeparator> make() { return foundation::Object::create<TableViewSeparator>(); }
    TableViewSeparator();

    // One device pixel.
    static double thickness();
};

}  // namespace ui
