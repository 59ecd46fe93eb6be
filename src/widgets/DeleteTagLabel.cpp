/*
 * Builds a rounded chip from a title label and an icon image view, both made in the constructor
 * and placed by layoutSubviews. setTitle and setImage lay the chip out again at once. The
 * icon-size, icon-centre and separator setters change frames directly, so the next layout pass can
 * undo them. A tag model only supplies the title. Callers hear about taps only through recognisers
 * that addTarget puts on the icon, and setTag copies the chip's number onto the icon so handlers
 * can tell chips apart.
 */
#include "widgets/DeleteTagLabel.h"

#include "foundation/NamedException.h"
#include "shell/ColorHex.h"
#include "ui/Control.h"
#include "ui/TextMeasurer.h"

namespace widgets {

DeleteTagLabel::DeleteTagLabel(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(shell::ColorHex::hexStringToColor(kBackgroundHex));
    layer()->setCornerRadius(kCornerRadius);
    setClipsToBounds(true);

    titleLabel_ = ui::Label::make();
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::white());
    titleLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
    addSubview(titleLabel_);

    imageView_ = ui::ImageView::make();
    imageView_->setUserInteractionEnabled(true);
    addSubview(imageView_);
}

void DeleteTagLabel::setTagModel(std::shared_ptr<shell::TagModel> tag) {
    tagModel_ = std::move(tag);
    // A null model, or a model whose name is nullopt, clears the text.
    setTitle(tagModel_ ? tagModel_->tagName : std::nullopt);
}

void DeleteTagLabel::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    // A null title is kept as nullopt in title_, but the label shows it as an empty string.
    titleLabel_->setText(title_.value_or(std::string()));
    layoutSubviews();
}

void DeleteTagLabel::setImage(std::shared_ptr<ui::Image> image) {
    imageView_->setImage(std::move(image));
    layoutSubviews();
}

void DeleteTagLabel::setTitleColor(const ui::Color& color) {
    titleLabel_->setTextColor(color);
}

void DeleteTagLabel::setImageSize(ui::Size size) {
    const ui::Point origin = imageView_->frame().origin;
    // The origin is kept, so the icon grows right and down from its current top-left. The font
    // changes even when the size does not.
    imageView_->setFrame({origin.x, origin.y, size.width, size.height});
    titleLabel_->setFont(ui::Font::systemFont(kSmallTitleFontSize));
}

void DeleteTagLabel::setImageCenterX(double x) {
    imageView_->setCenter({x, imageView_->center().y});
}

void DeleteTagLabel::setLineViewHidden(bool hidden) {
    // Made on first use and added hidden; the next line gives it the state that was asked for.
    if (!lineView_) {
        lineView_ = ui::View::make();
        lineView_->setBackgroundColor(ui::Color::white());
        lineView_->setHidden(true);
        addSubview(lineView_);
    }
    lineView_->setHidden(hidden);
    const ui::Size size = bounds().size;
    // Taken from the bounds at this call: on an 80-wide chip the line sits at x 56.
    lineView_->setFrame({size.width - kLineInset, 0, kLineWidth, size.height});
}

void DeleteTagLabel::setTag(long tag) {
    // The base tag is set first, then the icon's; recognisers on the icon see the icon's tag.
    ui::View::setTag(tag);
    imageView_->setTag(tag);
}

std::shared_ptr<ui::TapGestureRecognizer> DeleteTagLabel::addTarget(TapAction action,
                                                                    unsigned events) {
    // Compared for equality, so a mask that combines touch-up-inside with any other bit is refused
    // as well.
    if (events != ui::ControlEvent::TouchUpInside) {
        throw foundation::NamedException(kEventErrorName, kEventErrorReason);
    }
    auto tap = ui::TapGestureRecognizer::make(std::move(action));
    imageView_->addGestureRecognizer(tap);
    return tap;
}

// A static helper that measures text on one line without touching any chip.
double DeleteTagLabel::getWidthWithText(std::string_view text, const ui::Font& font) {
    return ui::TextMeasurer::width(text, font);
}

void DeleteTagLabel::layoutSubviews() {
    const ui::Size size = bounds().size;
    // On a 100 x 30 chip, the title gets (0, 0, 82, 30) and the icon (82, 8, 14, 14).
    titleLabel_->setFrame({0, 0, size.width - kIconInset, size.height});
    imageView_->setFrame(
        {size.width - kIconInset, (size.height - kIconSize) / 2, kIconSize, kIconSize});
}

}  // namespace widgets
