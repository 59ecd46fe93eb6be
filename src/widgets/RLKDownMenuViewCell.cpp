/*
 * Lays out a list-menu row: after the base layout, on every pass, the text label is stretched over
 * the whole cell and restyled centred, grey and 12 pt.
 */
#include "widgets/RLKDownMenuViewCell.h"

namespace widgets {

RLKDownMenuViewCell::RLKDownMenuViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void RLKDownMenuViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto& label = *textLabel();
    label.setFrame(bounds());
    label.setTextAlignment(ui::TextAlignment::Center);
    label.setTextColor(textColor());
    label.setFont(ui::Font::systemFont(kFontSize));
}

}  // namespace widgets
