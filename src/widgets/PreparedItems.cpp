/*
 * Answers layout queries from a prepared list of item attributes, either by rectangle or by index
 * path in section 0.
 */
#include "widgets/PreparedItems.h"

namespace widgets {

// A linear scan that copies each attribute whose frame intersects rect.
std::vector<ui::CollectionViewLayoutAttributes> PreparedItems::meeting(const ui::Rect& rect) const {
    std::vector<ui::CollectionViewLayoutAttributes> out;
    for (const auto& attributes : items_) {
        if (attributes.frame.intersects(rect)) out.push_back(attributes);
    }
    return out;
}

std::optional<ui::CollectionViewLayoutAttributes> PreparedItems::at(const ui::IndexPath& path) const {
    // Any other section or an out-of-range item gives nullopt.
    if (path.section != 0 || path.item() < 0 || path.item() >= static_cast<long>(items_.size())) return std::nullopt;
    return items_[static_cast<std::size_t>(path.item())];
}

}  // namespace widgets
