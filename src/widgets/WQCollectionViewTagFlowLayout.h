#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/CollectionViewDelegate.h"
#include "ui/CollectionViewFlowLayout.h"
#include "widgets/PreparedItems.h"

namespace widgets {

// The tag list's layout: the items of section 0 in left-aligned lines that wrap, with only half
// of the right inset kept free at the end of a line.
//
// Placement, with I the section insets and V the collection view's width: the content starts
// I.top + the layout's current item height high; items go from (I.left, I.top), each asked for
// its size (w, h); an item with x + w + I.right / 2 > V starts a new line h + line spacing
// lower (also the very first item, which then leaves the first line empty) and the content
// grows by the same; x then moves on by w + interitem spacing. The content ends I.bottom
// lower, as wide as V.
//
// Item sizes come from the delegate (held weakly; when unset or gone, the collection view's
// delegate is taken when it is a flow-layout delegate); a size it answers also becomes the
// layout's item size, which the next preparation starts from. Without an answer the item size
// serves. The layout is prepared again when the width changes, not the height alone; the
// attributes of a rectangle are those of the items that meet it.
class WQCollectionViewTagFlowLayout : public ui::CollectionViewFlowLayout {
public:
    static constexpr double kItemWidth = 100;
    static constexpr double kItemHeight = 26;
    static constexpr double kInteritemSpacing = 15;
    static constexpr double kLineSpacing = 25;
    static constexpr double kInset = 10;

    static std::shared_ptr<WQCollectionViewTagFlowLayout> make() {
        return foundation::Object::create<WQCollectionViewTagFlowLayout>();
    }
    WQCollectionViewTagFlowLayout();

    std::shared_ptr<ui::CollectionViewDelegateFlowLayout> delegate() const {
        return delegate_.lock();
    }
    void setDelegate(std::weak_ptr<ui::CollectionViewDelegateFlowLayout> delegate) {
        delegate_ = std::move(delegate);
    }

    // One per item of section 0, from the last preparation.
    const std::vector<ui::CollectionViewLayoutAttributes>& itemAttributes() const {
        return itemAttributes_.all();
    }
    double contentHeight() const { return contentHeight_; }

    // The delegate's size for the item (which also becomes the item size), else the item size.
    ui::Size itemSizeForIndexPath(const ui::IndexPath& path);

    void prepare() override;
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const ui::Rect& rect) override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const ui::IndexPath& path) override;
    ui::Size collectionViewContentSize() override;

private:
    std::shared_ptr<ui::CollectionViewDelegateFlowLayout> currentDelegate();

    std::weak_ptr<ui::CollectionViewDelegateFlowLayout> delegate_;
    PreparedItems itemAttributes_;
    double contentHeight_ = 0;
};

}  // namespace widgets
