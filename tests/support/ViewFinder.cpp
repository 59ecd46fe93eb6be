/*
 * Finds views in a view tree by a predicate and judges whether a view can be seen. all() walks
 * depth first, testing each view before its subviews. first(), byTag() and byAccessibilityId()
 * take the earliest match in that order. byClassName() and byText() return every match.
 */
#include "support/ViewFinder.h"

namespace qvtest {

using namespace ui;

namespace {
void collect(const std::shared_ptr<View>& v, const ViewFinder::Predicate& pred, std::vector<std::shared_ptr<View>>& out) {
    if (pred(*v)) out.push_back(v);
    for (const auto& s : v->subviews()) collect(s, pred, out);
}
}  // namespace

std::vector<std::shared_ptr<View>> ViewFinder::all(ViewRef<View> root, const Predicate& pred) {
    std::vector<std::shared_ptr<View>> out;
    // A root whose reference yields no shared view gives an empty list, and nothing is walked.
    if (auto shared = root.shared()) collect(shared, pred, out);
    return out;
}

std::shared_ptr<View> ViewFinder::first(ViewRef<View> root, const Predicate& pred) {
    auto found = all(root, pred);
    // The whole tree is still walked before the front match is taken.
    return found.empty() ? nullptr : found.front();
}

std::shared_ptr<View> ViewFinder::byTag(ViewRef<View> root, long tag) {
    return first(root, [tag](const View& v) { return v.tag() == tag; });
}

std::vector<std::shared_ptr<View>> ViewFinder::byClassName(ViewRef<View> root, const std::string& name) {
    return all(root, [&](const View& v) { return v.isKindOfClassNamed(name); });
}

std::shared_ptr<View> ViewFinder::byAccessibilityId(ViewRef<View> root, const std::string& id) {
    return first(root, [&](const View& v) { return v.accessibilityIdentifier() == id; });
}

std::vector<std::shared_ptr<View>> ViewFinder::byText(ViewRef<View> root, const std::string& text) {
    return all(root, [&](const View& v) { return v.displayedText() == text; });
}

bool ViewFinder::isVisible(ViewRef<const View> view) {
    // A null reference, or a view in no window, is never visible.
    if (!view || !view->window()) return false;
    if (view->isHidden() || view->alpha() < 0.01) return false;
    // One hidden ancestor, or one with alpha under 0.01, hides every view below it; an alpha of
    // 0.005 on a superview is enough.
    for (auto v = view->superview(); v; v = v->superview()) {
        if (v->isHidden() || v->alpha() < 0.01) return false;
    }
    return true;
}

}  // namespace qvtest
