#pragma once

#include <memory>

#include "ui/CollectionViewCell.h"
#include "ui/Label.h"

namespace widgets {

// A grid item of the drop-down menu: a centred text filling the cell and an optional 16 x 12
// accessory near its right edge.
class UQCollectionViewCell : public ui::CollectionViewCell {
    QV_VIEW_CLASS(UQCollectionViewCell, CollectionViewCell)
public:
    static constexpr double kAccessoryWidth = 16;
    static constexpr double kAccessoryHeight = 12;
    static constexpr double kAccessoryRightMargin = 10;

    explicit UQCollectionViewCell(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::View>& accessoryView() const { return accessoryView_; }
    // Removes the previous accessory from the cell, then places the new one at
    // (width - 10 - 16, (height - 12) / 2), 16 x 12, by the cell's size now, and adds it.
    void setAccessoryView(std::shared_ptr<ui::View> view);
    // Takes the accessory off the cell; the reference is kept.
    void removeAccessoryView();

private:
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::View> accessoryView_;
};

}  // namespace widgets
