/*
 * Builds the want-orders heading's four subviews once, when the view is created, and places them
 * again on each layout pass. A grey strip fills the top, and the title sits on the left of the row
 * below it. The arrow is pinned to the right edge, and the "more" label is placed just left of the
 * arrow, so its position depends on the arrow being laid out first.
 */
#include "browse/SectionView.h"

#include <algorithm>
#include <cmath>

#include "shell/ColorHex.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"

namespace browse {

namespace {

constexpr double kSectionInset = 20;
constexpr double kArrowWidth = 8;
constexpr double kArrowHeight = 15;
constexpr double kArrowRightInset = 10;
constexpr double kArrowGap = 5;

}  // namespace

void SectionView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::white());
    setAccessibilityIdentifier("wantSeeSection");
    strip_ = ui::View::make();
    strip_->setBackgroundColor(shell::ColorHex::hexStringToColor(kStripColor));
    addSubview(strip_);

    titleLabel_ = ui::Label::make();
    titleLabel_->setText(std::string(kTitle));
    titleLabel_->setFont(ui::Font::systemFont(13));
    titleLabel_->setTextColor(ui::Color::rgb(40 / 255.0, 40 / 255.0, 40 / 255.0));
    addSubview(titleLabel_);

    moreLabel_ = ui::Label::make();
    moreLabel_->setText(std::string(kMoreTitle));
    moreLabel_->setFont(ui::Font::systemFont(12));
    moreLabel_->setTextColor(shell::ColorHex::hexStringToColor("9C9C9C"));
    addSubview(moreLabel_);

    arrow_ = ui::ImageView::make();
    arrow_->setImage(ui::Image::named("right-arrow"));
    addSubview(arrow_);
}

void SectionView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().width();
    const double rowTop = kDeadStripHeight;
    // The clamp keeps the row from getting a negative height when the view is shorter than the
    // strip. At kHeight 50 the row is 40 pt high.
    const double rowHeight = std::max(0.0, bounds().height() - kDeadStripHeight);
    strip_->setFrame({0, 0, width, kDeadStripHeight});
    titleLabel_->setFrame({kSectionInset, rowTop, width / 2, rowHeight});
    // At a width of 375 the arrow's x is 375 - 10 - 8 = 357. Its y is 10 + (40 - 15) / 2 = 22.5,
    // which centres it in the row.
    arrow_->setFrame({width - kArrowRightInset - kArrowWidth, rowTop + (rowHeight - kArrowHeight) / 2, kArrowWidth,
                      kArrowHeight});
    // The width is rounded up so the text is not cut off. The label's x comes from the arrow's
    // frame set just above; at width 375 its right edge is 357 - 5 = 352.
    const double moreWidth = std::ceil(moreLabel_->intrinsicContentSize().width);
    moreLabel_->setFrame({arrow_->frame().minX() - kArrowGap - moreWidth, rowTop, moreWidth, rowHeight});
}

}  // namespace browse
