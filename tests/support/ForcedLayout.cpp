/*
 * Marks every view under root as needing layout, then runs one layout pass from the root; a null
 * root does nothing.
 */
#include "support/ForcedLayout.h"

#include "ui/View.h"

namespace qvtest {

using namespace ui;

namespace {
void markAll(View& v) {
    v.setNeedsLayout();
    for (auto& s : v.subviews()) markAll(*s);
}
}  // namespace

void ForcedLayout::run(ViewRef<View> root) {
    if (!root) return;
    markAll(*root);
    root->layoutIfNeeded();
}

}  // namespace qvtest
