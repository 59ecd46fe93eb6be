/*
 * Converts the touch's stored window-coordinate points into the given view's coordinates, or
 * returns them unchanged when the view is null.
 */
#include "ui/Touch.h"

#include "ui/View.h"

namespace ui {

Point Touch::locationInView(const View* view) const {
    return view ? view->convertPointFrom(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* view) const {
    return view ? view->convertPointFrom(previous_, nullptr) : previous_;
}

}  // namespace ui
