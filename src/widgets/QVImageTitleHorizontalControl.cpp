/*
 * Builds a control with a grey title label and an indicator image, adds both as subviews when the
 * control is created, and places them by constraints. setTitle asks for a new layout, so the
 * constraints follow the new text.
 */
#include "widgets/QVImageTitleHorizontalControl.h"

#include "ui/LayoutConstraintMaker.h"

namespace widgets {

QVImageTitleHorizontalControl::QVImageTitleHorizontalControl(const ui::Rect& frame) : ui::Control(frame) {
    titleLabel_ = ui::Label::make();
    titleLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
    titleLabel_->setTextColor(ui::Color::lightGray());
    imageView_ = ui::ImageView::make();
}

void QVImageTitleHorizontalControl::didCreate() {
    ui::Control::didCreate();
    // The subviews are added before the constraints, which refer to their superview.
    addSubview(titleLabel_);
    addSubview(imageView_);
    auto label = titleLabel_;
    ui::LayoutConstraintMaker::make(titleLabel_, [](ui::LayoutConstraintMaker& make) {
        make.left().equalToSuperview().offset(kTitleLeft);
        make.centerY().equalToSuperview();
    });
    ui::LayoutConstraintMaker::make(imageView_, [&label](ui::LayoutConstraintMaker& make) {
        make.width().equalTo(kImageWidth);
        make.height().equalTo(kImageHeight);
        make.centerY().equalToSuperview();
        make.right().equalToSuperview();
        // This is a lower bound rather than an equality, so the right edge and the fixed width
        // decide where the image sits.
        make.left().greaterThanOrEqualTo(label, ui::LayoutAttribute::Left);
    });
}

void QVImageTitleHorizontalControl::setTitle(std::string title) {
    titleLabel_->setText(std::move(title));
    // The solver reads the label's text size in the next layout pass.
    setNeedsLayout();
}

void QVImageTitleHorizontalControl::setImage(std::shared_ptr<ui::Image> image) { imageView_->setImage(std::move(image)); }

}  // namespace widgets
