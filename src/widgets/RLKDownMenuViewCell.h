#pragma once

#include <string>

#include "ui/TableViewCell.h"

namespace widgets {

// A row of the list menu: its text fills the whole cell, centred, grey, 12 pt.
class RLKDownMenuViewCell : public ui::TableViewCell {
    QV_VIEW_CLASS(RLKDownMenuViewCell, TableViewCell)
public:
    static constexpr double kFontSize = 12;
    static ui::Color textColor() { return ui::Color::white(0.6118); }

    explicit RLKDownMenuViewCell(Style style = Style::Default, std::string reuseIdentifier = {});

    void layoutSubviews() override;
};

}  // namespace widgets
