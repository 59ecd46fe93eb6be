/*
 * A table cell with a label in a fixed system font and an optional accessory view beside it.
 * setCellText measures the text to size and place the label. The accessory's frame always depends
 * on the label's frame, so both setters end in placeAccessory.
 */
#include "widgets/UQTableViewCell.h"

#include "ui/TextMeasurer.h"

namespace widgets {

UQTableViewCell::UQTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    // The label exists from construction on, so setCellText and placeAccessory can use it without
    // a null check.
    cellTextLabel_ = ui::Label::make();
    cellTextLabel_->setTextAlignment(ui::TextAlignment::Center);
    cellTextLabel_->setFont(ui::Font::systemFont(kFontSize));
    addSubview(cellTextLabel_);
}

void UQTableViewCell::setCellText(const std::string& text, const std::string& align) {
    cellTextLabel_->setText(text);
    const double width = ui::TextMeasurer::width(text, ui::Font::systemFont(kFontSize));
    const ui::Size size = bounds().size;
    // Only the exact string "left" pins the label to the inset; any other value centres it. For
    // example, a 320-wide cell with 60-wide text gives x = (320 - 60) / 2 = 130.
    const double x = align == "left" ? kLeftInset : (size.width - width) / 2;
    cellTextLabel_->setFrame({x, 0, width, size.height});
    // The accessory sits after the label, so it has to move whenever the label does.
    placeAccessory();
}

void UQTableViewCell::setCellAccessoryView(std::shared_ptr<ui::View> view) {
    // The old accessory leaves the cell first, so a replaced accessory does not stay on screen.
    if (cellAccessoryView_) cellAccessoryView_->removeFromSuperview();
    cellAccessoryView_ = std::move(view);
    // Passing null just clears the accessory.
    if (!cellAccessoryView_) return;
    placeAccessory();
    addSubview(cellAccessoryView_);
}

void UQTableViewCell::placeAccessory() {
    if (!cellAccessoryView_) return;
    const ui::Rect label = cellTextLabel_->frame();
    // For a label ending at x 190 in a 44-high cell, the accessory goes to x 200 and y (44 - 12) /
    // 2 = 16.
    cellAccessoryView_->setFrame({label.maxX() + kAccessoryGap, (bounds().height() - kAccessoryHeight) / 2,
                                  kAccessoryWidth, kAccessoryHeight});
}

}  // namespace widgets
