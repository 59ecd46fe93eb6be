#pragma once

#include <memory>

#include "ui/CollectionViewCell.h"

namespace ui {
class Image;
class ImageView;
}  // namespace ui

namespace shell {

// One page of the first-run guide: a picture filling the cell.
class NewFeatureCollectionViewCell : public ui::CollectionViewCell {
    QV_VIEW_CLASS(NewFeatureCollectionViewCell, ui::CollectionViewCell)
public:
    explicit NewFeatureCollectionViewCell(const ui::Rect& frame = {});

    // Made on first use and added to the content view.
    const std::shared_ptr<ui::ImageView>& imageView();
    const std::shared_ptr<ui::Image>& image() const { return image_; }
    // Also shows the picture in the image view.
    void setImage(std::shared_ptr<ui::Image> image);

    // Every pass gives the image view the cell's bounds.
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Image> image_;
};

}  // namespace shell
