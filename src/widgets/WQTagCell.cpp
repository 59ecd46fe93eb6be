/*
 * Builds a bordered tag cell that clips its content, with a centred title label that follows the
 * cell's bounds on each layout and is emptied before reuse.
 */
#include "widgets/WQTagCell.h"

namespace widgets {

WQTagCell::WQTagCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {
    layer()->setBorderWidth(kBorderWidth);
    // Clipping keeps the title inside the corners the list rounds.
    setClipsToBounds(true);
    titleLabel_ = ui::Label::make(bounds());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(ui::Font::systemFont(kFontSize));
    contentView()->addSubview(titleLabel_);
}

void WQTagCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    titleLabel_->setFrame(bounds());
}

void WQTagCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    titleLabel_->setText("");
}

}  // namespace widgets
