#include "live/PresentView.h"

#include <string>
#include <utility>

#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "live/GiftModel.h"
#include "live/ShakeLabel.h"
#include "shell/AppImageLoader.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/ViewAnimation.h"
#include "webimage/WebImageLoader.h"

namespace live {

namespace {

constexpr double kBackgroundAlpha = 0.3;
constexpr double kTextSize = 13;
constexpr double kCountTextSize = 16;
constexpr double kTextLeftGap = 5;
constexpr double kTextHeight = 10;
constexpr double kNameTop = 5;
constexpr double kGiftLineRise = 15;

std::shared_ptr<ui::Label> makeLabel(const ui::Color& color) {
    auto label = ui::Label::make();
    label->setTextColor(color);
    label->setFont(ui::Font::systemFont(kTextSize));
    return label;
}

}  // namespace

PresentView::PresentView(const ui::Rect& frame) : ui::View(frame), originFrame_(frame) {
    // A banner has no action: a tap on it goes on to the room beneath.
    setUserInteractionEnabled(false);
    // Stacked in this order: background, avatar, gift picture, name, gift line, count.
    bgImageView_ = ui::ImageView::make();
    bgImageView_->setBackgroundColor(ui::Color::rgb(0, 0, 0, kBackgroundAlpha));
    // Rounded at the banner's fixed height once; layouts only move the parts.
    bgImageView_->layer()->setCornerRadius(kHeight / 2);
    bgImageView_->setClipsToBounds(true);
    addSubview(bgImageView_);
    headImageView_ = ui::ImageView::make();
    headImageView_->layer()->setBorderWidth(1);
    headImageView_->layer()->setBorderColor(ui::Color::cyan());
    headImageView_->layer()->setCornerRadius(kHeight / 2);
    headImageView_->setClipsToBounds(true);
    addSubview(headImageView_);
    giftImageView_ = ui::ImageView::make();
    addSubview(giftImageView_);
    nameLabel_ = makeLabel(ui::Color::white());
    addSubview(nameLabel_);
    giftLabel_ = makeLabel(ui::Color::yellow());
    addSubview(giftLabel_);
    skLabel_ = ShakeLabel::make();
    skLabel_->setFont(ui::Font::systemFont(kCountTextSize));
    skLabel_->setTextColor(ui::Color::green());
    skLabel_->setBorderColor(ui::Color::yellow());
    skLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(skLabel_);
}

void PresentView::layoutSubviews() {
    const double h = kHeight;
    const double w = bounds().width();
    bgImageView_->setFrame(bounds());
    headImageView_->setFrame({0, 0, h, h});
    // The picture rises 10 pt above the banner.
    giftImageView_->setFrame({w - kGiftImageSide, h - kGiftImageSide, kGiftImageSide, kGiftImageSide});
    nameLabel_->setFrame({h + kTextLeftGap, kNameTop, 3 * h, kTextHeight});
    giftLabel_->setFrame({h + kTextLeftGap, h - kGiftLineRise, 3 * h, kTextHeight});
    // Outside the banner on its right. The banner's own width, not its frame in the parent read
    // during a layout, which moves while it slides in.
    skLabel_->setFrame({w + kCountGap, kCountTop, kCountWidth, kCountHeight});
}

void PresentView::setModel(std::shared_ptr<GiftModel> model) {
    model_ = std::move(model);
    if (!model_) return;
    auto loader = shell::AppImageLoader::shared();
    loader->setImage(headImageView_, model_->headImage, ui::Image::named(kAvatarPlaceholder));
    loader->setImage(giftImageView_, model_->giftImage);
    nameLabel_->setText(model_->name);
    giftLabel_->setText(foundation::Format::format(kGiftLineFormat, model_->giftName));
    giftCount_ = model_->giftCount;
}

void PresentView::animateWithCompleteBlock(CompleteBlock block) {
    completeBlock_ = std::move(block);
    auto weak = weakSelf<PresentView>();
    ui::Rect target = frame();
    target.origin.x = 0;
    shownFrame_ = target;
    ui::ViewAnimation::animate(
        kSlideDuration, [this, target] { setFrame(target); },
        [weak](bool) {
            if (auto self = weak.lock()) self->shakeNumberLabel();
        });
}

void PresentView::shakeNumberLabel() {
    ++animCount_;
    cancelHide();
    foundation::RunLoop::main().performAfterDelay(this, kHideSelector, kHideRequestDelay,
                                                  weakly(&PresentView::hidePresendView));
    skLabel_->setText(foundation::Format::format(kCountFormat, static_cast<long>(animCount_)));
    skLabel_->startAnimWithDuration(kPopDuration);
}

void PresentView::cancelHide() {
    foundation::RunLoop::main().cancelPreviousPerformRequests(this, kHideSelector);
    if (!hiding_) return;
    // A count during the hide's wait or fade: the banner stays. The removed animation's
    // completion comes with an old generation and is ignored.
    hiding_ = false;
    ++hideGeneration_;
    layer()->removeAllAnimations();
    ui::ViewAnimation::performWithoutAnimation([this] {
        setFrame(shownFrame_);
        setAlpha(1);
    });
}

void PresentView::hidePresendView() {
    if (hiding_) return;
    hiding_ = true;
    const std::uint64_t generation = ++hideGeneration_;
    ui::Rect target = frame();
    target.origin.x = 0;
    target.origin.y -= kHideRise;
    ui::ViewAnimation::animate(
        kHideDuration, kHideDelay, ui::ViewAnimation::CurveEaseOut,
        [this, target] {
            setFrame(target);
            setAlpha(0);
        },
        weakly(&PresentView::endHide, generation));
}

void PresentView::endHide(std::uint64_t generation, bool finished) {
    if (generation != hideGeneration_ || !hiding_) return;
    hiding_ = false;
    auto keepAlive = sharedSelf<PresentView>();
    // Taken before it runs: the banner ends once, whatever the block does.
    auto block = std::move(completeBlock_);
    completeBlock_ = nullptr;
    const std::int64_t count = animCount_;
    if (block) block(finished, count);
    reset();
    finished_ = finished;
    removeFromSuperview();
}

void PresentView::reset() {
    ui::ViewAnimation::performWithoutAnimation([this] {
        setFrame(originFrame_);
        setAlpha(1);
    });
    animCount_ = 0;
    skLabel_->setText("");
}

void PresentView::stop() {
    foundation::RunLoop::main().cancelPreviousPerformRequests(this);
    completeBlock_ = nullptr;
    hiding_ = false;
    ++hideGeneration_;
    layer()->removeAllAnimations();
    removeFromSuperview();
}

void PresentView::appendDebugProperties(ui::DebugProperties& out) const {
    ui::View::appendDebugProperties(out);
    out.emplace_back("animCount", std::to_string(animCount_));
}

void PresentView::teardown() {
    // The hide request's closure holds the banner weakly; the request itself goes with it.
    foundation::RunLoop::main().cancelPreviousPerformRequests(this);
    ui::View::teardown();
}

}  // namespace live
