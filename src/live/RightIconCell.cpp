/*
 * A collection cell holding one image view, which didCreate makes and setupImage sizes and loads
 * for each use.
 */
#include "live/RightIconCell.h"

#include "shell/ImageViewAvatar.h"
#include "ui/ImageView.h"

namespace live {

RightIconCell::RightIconCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}

void RightIconCell::didCreate() {
    ui::CollectionViewCell::didCreate();
    imageView_ = ui::ImageView::make();
    imageView_->setAccessibilityIdentifier("viewerAvatar");
    contentView()->addSubview(imageView_);
}

// Needs didCreate to have run first. The frame is reset at the origin on every call, so a reused
// cell takes the new size.
void RightIconCell::setupImage(const std::string& url, const ui::Size& size) {
    imageSize_ = size;
    imageView_->setFrame({{0, 0}, size});
    shell::ImageViewAvatar::setHeader(imageView_, url);
}

}  // namespace live
