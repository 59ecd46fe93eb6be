/*
 * Holds a content view that tracks the cell's bounds and an optional background view kept beneath
 * it; prepareForReuse clears selection and highlight and counts reuses.
 */
#include "ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(const Rect& frame) : View(frame) {
    contentView_ = View::make(bounds());
    contentView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 puts the background behind the content view.
        insertSubview(backgroundView_, 0);
    }
}

void CollectionViewCell::prepareForReuse() {
    ++reuseCount_;
    selected_ = false;
    highlighted_ = false;
}

void CollectionViewCell::layoutSubviews() {
    contentView_->setFrame(bounds());
    if (backgroundView_) backgroundView_->setFrame(bounds());
}

}  // namespace ui
