/*
 * Tracks whether the layout must prepare again and calls prepare() once per invalidation. It
 * records the width it prepared at, so a later width change can be detected.
 */
#include "ui/CollectionViewLayout.h"

#include "ui/CollectionView.h"

namespace ui {

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) {
    return newBounds.width() != preparedWidth_;
}

void CollectionViewLayout::invalidateLayout() {
    needsPrepare_ = true;
    if (collectionView_) collectionView_->setNeedsLayout();
}

void CollectionViewLayout::attach(CollectionView* view) {
    collectionView_ = view;
    needsPrepare_ = true;
}

void CollectionViewLayout::prepareIfNeeded() {
    if (!needsPrepare_) return;
    needsPrepare_ = false;
    ++prepareCount_;
    preparedWidth_ = collectionView_ ? collectionView_->bounds().width() : 0;
    prepare();
}

}  // namespace ui
