/*
 * Lays out the items of section 0 as left-aligned lines of tags that wrap. The constructor sets
 * the default size, spacings and insets. prepare walks the items once, asks itemSizeForIndexPath
 * for each size, and stores one frame per item along with a running content height. The rectangle
 * and index-path queries and the content size then only read these stored results. The delegate is
 * looked up lazily and cached weakly.
 */
#include "widgets/WQCollectionViewTagFlowLayout.h"

#include <cmath>

#include "ui/CollectionView.h"

namespace widgets {

WQCollectionViewTagFlowLayout::WQCollectionViewTagFlowLayout() {
    setItemSize({kItemWidth, kItemHeight});
    setMinimumInteritemSpacing(kInteritemSpacing);
    setMinimumLineSpacing(kLineSpacing);
    setSectionInset({kInset, kInset, kInset, kInset});
}

std::shared_ptr<ui::CollectionViewDelegateFlowLayout>
WQCollectionViewTagFlowLayout::currentDelegate() {
    // A delegate set earlier, or cached by an earlier lookup, is used while it lives. Otherwise
    // the collection view's delegate is cast and cached, so a delegate of another kind yields
    // null.
    if (auto d = delegate_.lock()) return d;
    ui::CollectionView* view = collectionView();
    if (!view) return nullptr;
    auto taken =
        std::dynamic_pointer_cast<ui::CollectionViewDelegateFlowLayout>(view->collectionDelegate());
    delegate_ = taken;
    return taken;
}

ui::Size WQCollectionViewTagFlowLayout::itemSizeForIndexPath(const ui::IndexPath& path) {
    auto d = currentDelegate();
    ui::CollectionView* view = collectionView();
    if (!d || !view) return itemSize();
    const std::optional<ui::Size> answered = d->sizeForItemAtIndexPath(*view, *this, path);
    if (!answered) return itemSize();
    // Changing the item size invalidates the layout, so it is set only when it really changes
    // (once, for a list whose items all have one size).
    const bool finite = std::isfinite(answered->width) && std::isfinite(answered->height);
    if (finite && !(*answered == itemSize())) setItemSize(*answered);
    return *answered;
}

void WQCollectionViewTagFlowLayout::prepare() {
    itemAttributes_.clear();
    const ui::EdgeInsets insets = sectionInset();
    // Starts with one line of the current item size, which a delegate answer from the previous
    // preparation may already have changed; each wrap below adds one more line.
    contentHeight_ = insets.top + itemSize().height;
    ui::CollectionView* view = collectionView();
    if (!view) {
        contentHeight_ += insets.bottom;
        return;
    }
    // Resolves and caches the delegate once before the loop, so each size lookup in the loop finds
    // it.
    currentDelegate();
    const double width = view->frame().size.width;
    const long count = view->numberOfSections() > 0 ? view->numberOfItemsInSection(0) : 0;
    double x = insets.left;
    double y = insets.top;
    for (long item = 0; item < count; ++item) {
        const ui::IndexPath path = ui::IndexPath::forItem(item, 0);
        const ui::Size size = itemSizeForIndexPath(path);
        // Only half the right inset must stay free. Example: width 320, insets 10, items 100 wide:
        // x goes 10, 125, 240, and 240 + 100 + 5 = 345 > 320, so the third item wraps.
        if (x + size.width + insets.right / 2 > width) {
            x = insets.left;
            // The line step uses the height of the item that wraps, not the tallest item of the
            // line above.
            y += size.height + minimumLineSpacing();
            contentHeight_ += size.height + minimumLineSpacing();
        }
        itemAttributes_.add({path, ui::Rect{x, y, size.width, size.height}});
        x += size.width + minimumInteritemSpacing();
    }
    contentHeight_ += insets.bottom;
}

std::vector<ui::CollectionViewLayoutAttributes>
WQCollectionViewTagFlowLayout::layoutAttributesForElementsInRect(const ui::Rect& rect) {
    // Answers from the frames stored by the last prepare; nothing is recomputed here.
    return itemAttributes_.meeting(rect);
}

std::optional<ui::CollectionViewLayoutAttributes>
WQCollectionViewTagFlowLayout::layoutAttributesForItemAtIndexPath(const ui::IndexPath& path) {
    return itemAttributes_.at(path);
}

ui::Size WQCollectionViewTagFlowLayout::collectionViewContentSize() {
    ui::CollectionView* view = collectionView();
    // The width follows the view; with no view it is 0, while the height stays the last prepared
    // one.
    return {view ? view->frame().size.width : 0, contentHeight_};
}

}  // namespace widgets
