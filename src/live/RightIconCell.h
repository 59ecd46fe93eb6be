#pragma once

#include <memory>
#include <string>

#include "ui/CollectionViewCell.h"

namespace ui {
class ImageView;
}

namespace live {

// A viewer's avatar in the room's viewer strip: a circular image at the cell's top left.
class RightIconCell : public ui::CollectionViewCell {
    QV_VIEW_CLASS(RightIconCell, ui::CollectionViewCell)

public:
    static constexpr const char* kReuseIdentifier = "RightIconCellID";

    explicit RightIconCell(const ui::Rect& frame = {});

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const ui::Size& imageSize() const { return imageSize_; }

    // Shows the avatar at `url` as a circle of `size` at (0, 0) (the placeholder while it loads
    // and when it cannot be loaded).
    void setupImage(const std::string& url, const ui::Size& size);

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
    ui::Size imageSize_;
};

}  // namespace live
