#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui::testing {

// Finds views in a tree, depth first in subview order (root included).
class ViewFinder {
public:
    using Predicate = std::function<bool(const View&)>;

    static std::vector<std::shared_ptr<View>> all(const std::shared_ptr<View>& root, const Predicate& pred);
    static std::shared_ptr<View> first(const std::shared_ptr<View>& root, const Predicate& pred);

    static std::shared_ptr<View> byTag(const std::shared_ptr<View>& root, long tag);
    // Kind-of by class-name string ("View" matches every view).
    static std::vector<std::shared_ptr<View>> byClassName(const std::shared_ptr<View>& root, const std::string& name);
    static std::shared_ptr<View> byAccessibilityId(const std::shared_ptr<View>& root, const std::string& id);
    // Views whose displayedText() equals `text`.
    static std::vector<std::shared_ptr<View>> byText(const std::shared_ptr<View>& root, const std::string& text);
    template <class T>
    static std::vector<std::shared_ptr<T>> ofType(const std::shared_ptr<View>& root) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& v : all(root, [](const View& v) { return v.isKindOf<T>(); })) {
            out.push_back(std::static_pointer_cast<T>(v));
        }
        return out;
    }

    // On screen as a user sees it: in a window, and neither it nor an
    // ancestor hidden or (nearly) fully transparent.
    static bool isVisible(const View& view);
};

}  // namespace ui::testing
