/*
 * A form row that lays out a title, a note and a caller's control side by side in its content
 * view. configContentView, setTitleFont and every layout pass each end in place, which recomputes
 * all frames from the current texts and the content view's bounds. The right view is held weakly,
 * so the cell never keeps a control alive.
 */
#include "wallet/FormTableViewCell.h"

#include <algorithm>
#include <utility>

namespace wallet {

FormTableViewCell::FormTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(SelectionStyle::None);
    titleLabel_ = ui::Label::make();
    titleLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
    contentView()->addSubview(titleLabel_);
    desLabel_ = ui::Label::make();
    desLabel_->setFont(ui::Font::systemFont(kDescriptionFontSize));
    desLabel_->setTextColor(ui::Color::lightGray());
    contentView()->addSubview(desLabel_);
}

void FormTableViewCell::configContentView(const std::string& title, const std::string& des,
                                          const std::shared_ptr<ui::View>& rView) {
    titleLabel_->setText(title);
    // Each configuration resets the font, so a font set through setTitleFont survives reuse, while
    // one set on the label directly does not.
    titleLabel_->setFont(titleFont_.value_or(ui::Font::systemFont(kTitleFontSize)));
    desLabel_->setText(des);
    auto previous = rightView_.lock();
    // The previous control is removed only if it still sits in this content view; one that has
    // since moved to another cell is left where it is.
    if (previous && previous != rView && previous->superview() == contentView()) previous->removeFromSuperview();
    rightView_ = rView;
    if (rView) contentView()->addSubview(rView);
    place();
}

void FormTableViewCell::setTitleFont(const ui::Font& font) {
    titleFont_ = font;
    titleLabel_->setFont(font);
    place();
}

void FormTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    place();
}

void FormTableViewCell::place() {
    const ui::Rect content = contentView()->bounds();
    const double height = content.height();
    // Measured with no limit, so the title takes its full text width and is never truncated here.
    const double titleWidth = titleLabel_->sizeThatFits({}).width;
    titleLabel_->setFrame({kTitleLeft, 0, titleWidth, height});
    // An empty note takes no width, so the control starts 10 pt after the title.
    const double desWidth = desLabel_->text().empty() ? 0 : desLabel_->sizeThatFits({}).width;
    desLabel_->setFrame({kTitleLeft + titleWidth, 0, desWidth, height});
    auto right = rightView_.lock();
    // Nothing to place when the control has died or been moved out of this row.
    if (!right || right->superview() != contentView()) return;
    const double x = desLabel_->frame().maxX() + kRightViewGap;
    const double ownHeight = right->frame().height();
    // Example: a width of 375 with a title of 60 and a note of 40 gives x = 15 + 60 + 40 + 10 =
    // 125, and a width of 375 - 15 - 125 = 235. If the row is too narrow, the width clamps to 0.
    right->setFrame({x, (height - ownHeight) / 2, std::max(0.0, content.width() - kRightMargin - x), ownHeight});
}

}  // namespace wallet
