#pragma once

#include <memory>

#include "ui/CollectionViewCell.h"
#include "ui/Label.h"

namespace widgets {

// A cell of the tag list: a 0.5-pt border, content clipped to its rounded corners and a title
// filling the cell (centred, 13 pt). The list gives it its colours and radius.
class WQTagCell : public ui::CollectionViewCell {
    QV_VIEW_CLASS(WQTagCell, CollectionViewCell)
public:
    static constexpr const char* kReuseIdentifier = "tagListViewItemId";
    static constexpr double kBorderWidth = 0.5;
    static constexpr double kFontSize = 13;

    explicit WQTagCell(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace widgets
