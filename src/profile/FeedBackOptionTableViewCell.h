#pragma once

// FeedBackOptionTableViewCell: a feedback category row, its description (lblName) and a check
// mark (imgCheck) showing "FeedBackSelect" while the row is selected and "FeedBackNoSelect"
// otherwise. From the interface layout "FeedBackOptionTableViewCell", registered and dequeued
// as "FeedBackOptionTableViewCellId"; selection style none. Outlets carry their names as
// accessibility ids.
//
// Main thread only.

#include <memory>
#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace profile {

class FeedBackOptionTableViewCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(FeedBackOptionTableViewCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "FeedBackOptionTableViewCell";
    static constexpr const char* kSelectedImage = "FeedBackSelect";
    static constexpr const char* kUnselectedImage = "FeedBackNoSelect";

    static std::string reuseIdentifier() { return std::string(kLayoutName) + "Id"; }
    static void registerLayout();
    static void unregisterLayout();

    explicit FeedBackOptionTableViewCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> lblName() const { return outlet<ui::Label>("lblName"); }
    std::shared_ptr<ui::ImageView> imgCheck() const { return outlet<ui::ImageView>("imgCheck"); }

    void setSelected(bool selected, bool animated = false) override;
    void awakeFromNib() override;
};

}  // namespace profile
