#pragma once

#include <memory>
#include <vector>

#include "ui/CollectionViewLayout.h"

namespace ui {

// Items in lines, section after section.
//
// Line filling (vertical scrolling; horizontal swaps the axes): a line
// starts at the section inset's left edge; items go left to right, each the
// minimum interitem spacing after the previous one, as long as the item's far
// edge stays within the width less the section's left and right insets; the
// item that does not fit starts the next line (an item wider than the room
// gets a line of its own). Lines are left aligned (leftover room stays at
// the right end, spacing is never stretched), as tall as their tallest item,
// with shorter items centred in the line, and the minimum line spacing
// apart. A section spans its top inset, its lines and its bottom inset; the
// content is as wide as the bounds and as tall as all sections.
//
// Sizes, insets and spacings come from the collection's delegate when it is
// a CollectionViewDelegateFlowLayout that answers, else from the layout's
// properties; changing a property invalidates the layout. Rectangle queries
// search the prepared lines (logarithmic in the number of items).
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    enum class ScrollDirection { Vertical, Horizontal };

    static std::shared_ptr<CollectionViewFlowLayout> make() {
        return foundation::Object::create<CollectionViewFlowLayout>();
    }
    CollectionViewFlowLayout() = default;

    Size itemSize() const { return itemSize_; }
    void setItemSize(Size s) { itemSize_ = s; invalidateLayout(); }
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double v) { lineSpacing_ = v; invalidateLayout(); }
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double v) { interitemSpacing_ = v; invalidateLayout(); }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(const EdgeInsets& e) { sectionInset_ = e; invalidateLayout(); }
    ScrollDirection scrollDirection() const { return direction_; }
    void setScrollDirection(ScrollDirection d) { direction_ = d; invalidateLayout(); }

    void prepare() override;
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path) override;
    Size collectionViewContentSize() override { return contentSize_; }

private:
    struct Placed {
        CollectionViewLayoutAttributes attributes;
        double lineStart;  // along the scrolling axis
        double lineEnd;
    };

    Size itemSize_{50, 50};
    double lineSpacing_ = 10;
    double interitemSpacing_ = 10;
    EdgeInsets sectionInset_;
    ScrollDirection direction_ = ScrollDirection::Vertical;

    std::vector<Placed> items_;   // in index-path order; lines ascend
    std::vector<size_t> sectionStart_;
    Size contentSize_;
};

}  // namespace ui
