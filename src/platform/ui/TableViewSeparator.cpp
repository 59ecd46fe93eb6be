/*
 * Makes the separator ignore touches and sizes it to one main-screen pixel, or one point without a
 * scale.
 */
#include "ui/TableViewSeparator.h"

#include "ui/Screen.h"

namespace ui {

TableViewSeparator::TableViewSeparator() : View(Rect{}) { setUserInteractionEnabled(false); }

double TableViewSeparator::thickness() {
    const double scale = Screen::main().scale();
    return scale > 0 ? 1 / scale : 1;
}

}  // namespace ui
