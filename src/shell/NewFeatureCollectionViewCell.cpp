/*
 * A guide page cell: its image view is made on first use, by setImage or by layout, whichever
 * comes first, and is sized to the cell's bounds on every layout pass.
 */
#include "shell/NewFeatureCollectionViewCell.h"

#include "ui/Image.h"
#include "ui/ImageView.h"

namespace shell {

NewFeatureCollectionViewCell::NewFeatureCollectionViewCell(const ui::Rect& frame)
    : ui::CollectionViewCell(frame) {}

const std::shared_ptr<ui::ImageView>& NewFeatureCollectionViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ui::ImageView::make();
        contentView()->addSubview(imageView_);
    }
    return imageView_;
}

void NewFeatureCollectionViewCell::setImage(std::shared_ptr<ui::Image> image) {
    image_ = std::move(image);
    imageView()->setImage(image_);
}

void NewFeatureCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    imageView()->setFrame(bounds());
}

}  // namespace shell
