/*
 * Searches a view tree depth first with a predicate, visiting a parent before its subviews in
 * subview order. collect gathers every match and findFirst stops at the first. The tag, class,
 * accessibility id, outlet and text lookups are predicates over these two. Visibility walks the
 * superview chain for hidden views or alpha under 0.01. shownRect and frontmostAt work in window
 * points and narrow by every ancestor that clips to its bounds.
 */
#include "automation/ViewFinder.h"

#include "ui/LayoutObject.h"

namespace automation {

using namespace ui;

namespace {
void collect(const std::shared_ptr<View>& v, const ViewFinder::Predicate& pred, std::vector<std::shared_ptr<View>>& out) {
    if (pred(*v)) out.push_back(v);
    for (const auto& s : v->subviews()) collect(s, pred, out);
}

std::shared_ptr<View> findFirst(const std::shared_ptr<View>& v, const ViewFinder::Predicate& pred) {
    if (pred(*v)) return v;
    for (const auto& s : v->subviews()) {
        if (auto found = findFirst(s, pred)) return found;
    }
    return nullptr;
}

// Front to back: the subviews last drawn first, then the view itself; `clip`
// is what the clipping ancestors leave, in root points.
std::shared_ptr<View> frontmostIn(const std::shared_ptr<View>& v, Point point, const Rect& clip) {
    // Hidden or nearly transparent ends the branch: neither the view nor any of its subviews can
    // be frontmost.
    if (v->isHidden() || v->alpha() < 0.01) return nullptr;
    const Rect rect = v->convertRect(v->bounds(), nullptr);
    // Only a clipping view narrows the clip handed down. A non-clipping view passes its ancestors'
    // clip unchanged, so its subviews may be found outside its frame.
    const Rect inner = v->clipsToBounds() ? clip.intersection(rect) : clip;
    // A clipping view's subviews are searched only when the point lies inside it, since none of
    // them shows elsewhere.
    if (!v->clipsToBounds() || inner.contains(point)) {
        const auto& subs = v->subviews();
        // Reverse order: the last subview is drawn last, so it is in front.
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
            if (auto found = frontmostIn(*it, point, inner)) return found;
        }
    }
    // No subview holds the point, so the view counts only where it shows itself. For example, with
    // clip {0,0,100,100} and point (120,60), the answer is null whatever the view's frame.
    return clip.intersection(rect).contains(point) ? v : nullptr;
}
}  // namespace

std::vector<std::shared_ptr<View>> ViewFinder::all(ViewRef<View> root, const Predicate& pred) {
    std::vector<std::shared_ptr<View>> out;
    if (auto shared = root.shared()) collect(shared, pred, out);
    return out;
}

std::shared_ptr<View> ViewFinder::first(ViewRef<View> root, const Predicate& pred) {
    auto shared = root.shared();
    return shared ? findFirst(shared, pred) : nullptr;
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

std::shared_ptr<View> ViewFinder::byOutlet(ViewRef<View> root, const std::string& name) {
    if (!root) return nullptr;
    auto outletOf = [&](const LayoutObject* object) -> std::shared_ptr<View> {
        auto view = object ? std::dynamic_pointer_cast<View>(object->outletObject(name)) : nullptr;
        // An outlet pointing outside `root` is ignored.
        return view && (view.get() == root.get() || view->isDescendantOf(root.get())) ? view : nullptr;
    };
    std::shared_ptr<View> found;
    first(root, [&](const View& v) {
        found = outletOf(dynamic_cast<const LayoutObject*>(&v));
        // A view that is not a LayoutObject itself has its owner asked next.
        if (!found) found = outletOf(dynamic_cast<const LayoutObject*>(v.owner().get()));
        return found != nullptr;
    });  // stops at the first view that answers, so `found` is its outlet
    return found;
}

std::vector<std::shared_ptr<View>> ViewFinder::byText(ViewRef<View> root, const std::string& text) {
    return all(root, [&](const View& v) { return v.displayedText() == text; });
}

std::optional<Rect> ViewFinder::shownRect(ViewRef<const View> view) {
    if (!isVisible(view)) return std::nullopt;
    Rect shown = view->convertRect(view->bounds(), nullptr);
    // Stops once nothing is left, since further intersections stay empty.
    for (auto v = view->superview(); v && !shown.isEmpty(); v = v->superview()) {
        if (v->clipsToBounds()) shown = shown.intersection(v->convertRect(v->bounds(), nullptr));
    }
    // Cuts the rect at the window's edge, for a view that reaches or moves past it.
    if (auto window = view->window()) shown = shown.intersection(window->convertRect(window->bounds(), nullptr));
    if (shown.isEmpty()) return std::nullopt;
    return shown;
}

std::shared_ptr<View> ViewFinder::frontmostAt(ViewRef<View> root, Point point) {
    auto shared = root.shared();
    if (!shared) return nullptr;
    // The root is drawn whether hidden or not, as the renderer draws it.
    const Rect clip = shared->convertRect(shared->bounds(), nullptr);
    if (!clip.contains(point)) return nullptr;
    const auto& subs = shared->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (auto found = frontmostIn(*it, point, clip)) return found;
    }
    // When no subview is in front at the point, the root itself answers.
    return shared;
}

bool ViewFinder::isVisible(ViewRef<const View> view) {
    // A view outside any window is never visible.
    if (!view || !view->window()) return false;
    if (view->isHidden() || view->alpha() < 0.01) return false;
    for (auto v = view->superview(); v; v = v->superview()) {
        if (v->isHidden() || v->alpha() < 0.01) return false;
    }
    return true;
}

}  // namespace automation
