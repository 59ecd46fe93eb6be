#pragma once

#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace widgets {

// A list cell with a measured, placed text and an accessory after it. The drop-down menu
// builds its rows itself; this cell is kept for lists that want the same look.
class UQTableViewCell : public ui::TableViewCell {
    QV_VIEW_CLASS(UQTableViewCell, TableViewCell)
public:
    static constexpr double kFontSize = 14;
    static constexpr double kLeftInset = 20;
    static constexpr double kAccessoryGap = 10;
    static constexpr double kAccessoryWidth = 16;
    static constexpr double kAccessoryHeight = 12;

    explicit UQTableViewCell(Style style = Style::Default, std::string reuseIdentifier = {});

    const std::shared_ptr<ui::Label>& cellTextLabel() const { return cellTextLabel_; }
    const std::shared_ptr<ui::View>& cellAccessoryView() const { return cellAccessoryView_; }

    // Sets the text and places the label, as wide as the text in the 14-pt font and as high as
    // the cell: at x 20 when `align` is "left", else centred in the cell; an accessory follows.
    void setCellText(const std::string& text, const std::string& align);
    // Replaces the accessory, placed 10 pt after the label, vertically centred, 16 x 12.
    void setCellAccessoryView(std::shared_ptr<ui::View> view);

private:
    void placeAccessory();

    std::shared_ptr<ui::Label> cellTextLabel_;
    std::shared_ptr<ui::View> cellAccessoryView_;
};

}  // namespace widgets
