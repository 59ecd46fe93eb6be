#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/ViewRef.h"
#include "ui/View.h"

namespace automation {

// Finds views in a tree, depth first in subview order (root included). The
// root may be given by reference or by (shared) pointer.
class ViewFinder {
public:
    using Predicate = std::function<bool(const ui::View&)>;

    static std::vector<std::shared_ptr<ui::View>> all(ViewRef<ui::View> root, const Predicate& pred);
    static std::shared_ptr<ui::View> first(ViewRef<ui::View> root, const Predicate& pred);

    static std::shared_ptr<ui::View> byTag(ViewRef<ui::View> root, long tag);
    // Kind-of by class-name string ("View" matches every view).
    static std::vector<std::shared_ptr<ui::View>> byClassName(ViewRef<ui::View> root, const std::string& name);
    static std::shared_ptr<ui::View> byAccessibilityId(ViewRef<ui::View> root, const std::string& id);
    // The view that an object of the tree built from a layout (a view, or
    // the screen owning a root view) holds as its outlet `name`; only views
    // inside `root` count (null: none).
    static std::shared_ptr<ui::View> byOutlet(ViewRef<ui::View> root, const std::string& name);
    // Views whose displayedText() equals `text`.
    static std::vector<std::shared_ptr<ui::View>> byText(ViewRef<ui::View> root, const std::string& text);
    // The first view of class T (kind of), optionally with this accessibility id.
    template <class T>
    static std::shared_ptr<T> firstOfType(ViewRef<ui::View> root, const std::string& id = {}) {
        return std::static_pointer_cast<T>(first(root, [&id](const ui::View& v) {
            return v.isKindOf<T>() && (id.empty() || v.accessibilityIdentifier() == id);
        }));
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> ofType(ViewRef<ui::View> root) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& v : all(root, [](const ui::View& v) { return v.isKindOf<T>(); })) {
            out.push_back(std::static_pointer_cast<T>(v));
        }
        return out;
    }

    // On screen as a user sees it: in a window, and neither it nor an
    // ancestor hidden or (nearly) fully transparent.
    static bool isVisible(ViewRef<const ui::View> view);
    // The part of a visible view that shows, in window points: inside the
    // window and inside every ancestor that clips (a list's rows scrolled
    // out of it show nothing). Null when nothing of it shows.
    static std::optional<ui::Rect> shownRect(ViewRef<const ui::View> view);
    // The view drawn frontmost at a point of `root` (a window, in its points):
    // of the visible views whose shown part holds the point (clipping as in
    // shownRect), the last in drawing order, whether it takes touches or not
    // (a toast does not) and whether or not it fills itself (a clear backdrop
    // counts). Null when the point lies outside the root.
    static std::shared_ptr<ui::View> frontmostAt(ViewRef<ui::View> root, ui::Point point);
};

}  // namespace automation
