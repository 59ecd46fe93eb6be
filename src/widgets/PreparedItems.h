#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "ui/CollectionViewLayoutAttributes.h"

namespace widgets {

// What a custom collection layout prepared for the items of section 0, one entry per item in
// item order, and the two questions the collection view asks of it: the items that meet a
// rectangle, and one item by index path.
class PreparedItems {
public:
    void clear() { items_.clear(); }
    void reserve(std::size_t count) { items_.reserve(count); }
    void add(const ui::CollectionViewLayoutAttributes& attributes) { items_.push_back(attributes); }

    const std::vector<ui::CollectionViewLayoutAttributes>& all() const { return items_; }
    // The items whose frames meet `rect`, in item order.
    std::vector<ui::CollectionViewLayoutAttributes> meeting(const ui::Rect& rect) const;
    // The item at `path`; none outside section 0 or past the prepared items.
    std::optional<ui::CollectionViewLayoutAttributes> at(const ui::IndexPath& path) const;

private:
    std::vector<ui::CollectionViewLayoutAttributes> items_;
};

}  // namespace widgets
