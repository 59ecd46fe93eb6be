#include "support/ForcedLayout.h"

#include "ui/View.h"

namespace ui::testing {

namespace {
void markAll(View& v) {
    v.setNeedsLayout();
    for (auto& s : v.subviews()) markAll(*s);
}
}  // namespace

void ForcedLayout::run(const std::shared_ptr<View>& root) {
    if (!root) return;
    markAll(*root);
    root->layoutIfNeeded();
}

}  // namespace ui::testing
