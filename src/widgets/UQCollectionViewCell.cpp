/*
 * Builds a grid cell whose centred label fills its content view, and keeps at most one accessory
 * view on the cell itself, placed from the cell's size at the moment it is set. Removing the
 * accessory detaches it but keeps the pointer, so the next setAccessoryView call detaches it again
 * before replacing it.
 */
#include "widgets/UQCollectionViewCell.h"

namespace widgets {

UQCollectionViewCell::UQCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {
    textLabel_ = ui::Label::make(contentView()->bounds());
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The grid gives a cell its item's size after building it: the label follows.
    textLabel_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    contentView()->addSubview(textLabel_);
}

void UQCollectionViewCell::setAccessoryView(std::shared_ptr<ui::View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (!accessoryView_) return;
    const ui::Size size = bounds().size;
    // Example: in a 160 x 38 cell, the accessory lands at x = 160 - 10 - 16 = 134 and y = (38 -
    // 12) / 2 = 13.
    accessoryView_->setFrame({size.width - kAccessoryRightMargin - kAccessoryWidth,
                              (size.height - kAccessoryHeight) / 2, kAccessoryWidth, kAccessoryHeight});
    addSubview(accessoryView_);
}

void UQCollectionViewCell::removeAccessoryView() {
    if (accessoryView_) accessoryView_->removeFromSuperview();
}

}  // namespace widgets
