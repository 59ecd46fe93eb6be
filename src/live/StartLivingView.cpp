/*
 * Builds the pre-live form once, in didCreate, placing each view from the frame of the one above
 * it. Taps reach closeLiving, beginLive and changeImage through weak references, so the controls
 * never keep the form alive. closeLiveNoti stores the two callbacks that those methods call. Until
 * it is called, a tap on close or start does nothing visible.
 */
#include "live/StartLivingView.h"

#include <utility>

#include "live/LivingInfoView.h"
#include "shell/ColorHex.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/TapGestureRecognizer.h"

namespace live {

StartLivingView::StartLivingView(const ui::Rect& frame) : ui::ScrollView(frame) {}

StartLivingView::~StartLivingView() = default;

void StartLivingView::didCreate() {
    ui::ScrollView::didCreate();
    // The width is read once here. Every frame below is fixed from it, so resizing the view later
    // does not re-lay the form.
    const double width = bounds().width();
    // The button targets and tap recognizers belong to subviews of this view. A weak capture keeps
    // them from holding the view alive in a cycle.
    std::weak_ptr<StartLivingView> weak = weakSelf<StartLivingView>();

    // The close button's x is S - 15 - 23. On a screen 375 wide, that puts it at 337.
    closeButton_ = ui::Button::make(ui::Button::Type::Custom,
                                    {width - kCloseRight - kCloseSide, kCloseTop, kCloseSide, kCloseSide});
    closeButton_->setBackgroundImage(ui::Image::named(kCloseImage));
    closeButton_->setAccessibilityIdentifier("closeLivingButton");
    closeButton_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->closeLiving();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(closeButton_);

    // The card is centred horizontally. Its y is 30 + 23 + 15 = 68, just below the close button.
    infoView_ = LivingInfoView::make({(width - LivingInfoView::kWidth) / 2, closeButton_->frame().maxY() + kCardGap,
                                      LivingInfoView::kWidth, LivingInfoView::kHeight});
    addSubview(infoView_);

    // Both the check mark and its text get a recognizer built from this one handler, so a tap on
    // either flips the same agree_ flag.
    const auto toggle = [weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->changeImage();
    };
    agreeImageView_ = ui::ImageView::make(ui::Image::named(kCheckedImage));
    agreeImageView_->setFrame({kCheckX, infoView_->frame().maxY() + kCheckGap, kCheckSide, kCheckSide});
    agreeImageView_->setUserInteractionEnabled(true);
    agreeImageView_->setAccessibilityIdentifier("agreeImageView");
    agreeImageView_->addGestureRecognizer(ui::TapGestureRecognizer::make(toggle));
    addSubview(agreeImageView_);

    // The text starts 15 after the check (x = 43 + 16 + 15 = 74). It is centred vertically on the
    // check: y = check midY - 15.
    agreementLabel_ = ui::Label::make({kCheckX + kCheckSide + kAgreementGap,
                                       agreeImageView_->frame().midY() - kAgreementHeight / 2,
                                       width - kCheckX - kCheckSide, kAgreementHeight});
    agreementLabel_->setText(std::string(kAgreementText));
    agreementLabel_->setTextColor(shell::ColorHex::hexStringToColor(kAgreementColor));
    agreementLabel_->setTextAlignment(ui::TextAlignment::Left);
    agreementLabel_->setUserInteractionEnabled(true);
    agreementLabel_->addGestureRecognizer(ui::TapGestureRecognizer::make(toggle));
    addSubview(agreementLabel_);

    startButton_ = ui::Button::make(ui::Button::Type::Custom, {kStartInset, agreementLabel_->frame().maxY() + kStartGap,
                                                               width - 2 * kStartInset, kStartHeight});
    startButton_->layer()->setCornerRadius(kStartCornerRadius);
    // Clipping is needed for the corner radius on the layer to cut the button's own content.
    startButton_->setClipsToBounds(true);
    startButton_->layer()->setBorderWidth(kStartBorderWidth);
    startButton_->layer()->setBorderColor(ui::Color::white());
    startButton_->setBackgroundColor(ui::Color::clear());
    startButton_->setTitle(std::string(kStartTitle));
    startButton_->setTitleColor(ui::Color::white());
    startButton_->setAccessibilityIdentifier("startLiveButton");
    startButton_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->beginLive();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(startButton_);

    // The content height ends 20 below the start button, so the whole form can be scrolled into
    // view on a screen shorter than it.
    setContentSize({width, startButton_->frame().maxY() + kContentEndGap});
}

void StartLivingView::closeLiveNoti(CloseBlock closeBlock, BeginBlock beginBlock) {
    closeLiveBlock_ = std::move(closeBlock);
    beginLiveBlock_ = std::move(beginBlock);
}

void StartLivingView::closeLiving() {
    // The callback is copied before it is called. It therefore stays alive even if it replaces or
    // clears the stored block while running.
    if (auto block = closeLiveBlock_) block();
}

void StartLivingView::beginLive() {
    auto model = infoView_->currentInfoModel();
    // When the card has no request to give, the tap does nothing and the start callback is not
    // called.
    if (!model) return;
    model->source = kSource;
    model->isAgreeProtocol = agree_;
    if (auto block = beginLiveBlock_) block(*model);
}

void StartLivingView::changeImage() {
    // agree_ starts true, so the first tap unticks it and swaps in the unchecked image.
    agree_ = !agree_;
    agreeImageView_->setImage(ui::Image::named(agree_ ? kCheckedImage : kUncheckedImage));
}

}  // namespace live
