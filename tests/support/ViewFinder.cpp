#include "support/ViewFinder.h"

namespace ui::testing {

namespace {
void collect(const std::shared_ptr<View>& v, const ViewFinder::Predicate& pred, std::vector<std::shared_ptr<View>>& out) {
    if (pred(*v)) out.push_back(v);
    for (const auto& s : v->subviews()) collect(s, pred, out);
}
}  // namespace

std::vector<std::shared_ptr<View>> ViewFinder::all(const std::shared_ptr<View>& root, const Predicate& pred) {
    std::vector<std::shared_ptr<View>> out;
    if (root) collect(root, pred, out);
    return out;
}

std::shared_ptr<View> ViewFinder::first(const std::shared_ptr<View>& root, const Predicate& pred) {
    auto found = all(root, pred);
    return found.empty() ? nullptr : found.front();
}

std::shared_ptr<View> ViewFinder::byTag(const std::shared_ptr<View>& root, long tag) {
    return first(root, [tag](const View& v) { return v.tag() == tag; });
}

std::vector<std::shared_ptr<View>> ViewFinder::byClassName(const std::shared_ptr<View>& root, const std::string& name) {
    return all(root, [&](const View& v) { return v.isKindOfClassNamed(name); });
}

std::shared_ptr<View> ViewFinder::byAccessibilityId(const std::shared_ptr<View>& root, const std::string& id) {
    return first(root, [&](const View& v) { return v.accessibilityIdentifier() == id; });
}

std::vector<std::shared_ptr<View>> ViewFinder::byText(const std::shared_ptr<View>& root, const std::string& text) {
    return all(root, [&](const View& v) { return v.displayedText() == text; });
}

bool ViewFinder::isVisible(const View& view) {
    if (!view.window()) return false;
    if (view.isHidden() || view.alpha() < 0.01) return false;
    for (auto v = view.superview(); v; v = v->superview()) {
        if (v->isHidden() || v->alpha() < 0.01) return false;
    }
    return true;
}

}  // namespace ui::testing
