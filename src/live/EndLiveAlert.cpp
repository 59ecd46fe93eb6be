/*
 * Builds the end-of-live summary from a close-live reply. setCloseLive stores the reply, removes
 * the views built from an earlier reply, and then builds from top to bottom: the heading, the
 * income block under it, the gift box, the note and the confirm button. Each piece is placed from
 * the frame of the one above it. Both setup methods read closeLive_, so they must run after it is
 * stored.
 */
#include "live/EndLiveAlert.h"

#include "live/EndLiveGiftView.h"
#include "live/EndLiveTitleView.h"
#include "shell/ColorHex.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"

namespace live {

namespace {

// Absent and empty incomes both become kNoIncome, so no column shows its unit with no amount in
// front of it.
std::string incomeText(const std::optional<std::string>& income) {
    return income && !income->empty() ? *income : std::string(EndLiveAlert::kNoIncome);
}

}  // namespace

EndLiveAlert::EndLiveAlert(const ui::Rect& frame) : ui::ScrollView(frame) {}

EndLiveAlert::~EndLiveAlert() = default;

const std::shared_ptr<ui::Label>& EndLiveAlert::titleLabel() {
    if (!titleLabel_) {
        // The width is read only when the label is first made, so a later change to the summary's
        // width does not resize it.
        titleLabel_ = ui::Label::make({0, kTitleTop, bounds().width(), kTitleHeight});
        titleLabel_->setText(std::string(kTitleText));
        titleLabel_->setTextColor(ui::Color::white());
        titleLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    }
    return titleLabel_;
}

void EndLiveAlert::setCloseLive(const CloseLive& closeLive) {
    closeLive_ = closeLive;
    // Built once per reply: a second one replaces the first.
    for (const std::shared_ptr<ui::View>& view :
         {std::static_pointer_cast<ui::View>(titleView_), std::static_pointer_cast<ui::View>(giftView_),
          std::static_pointer_cast<ui::View>(noteLabel_), std::static_pointer_cast<ui::View>(enterButton_)}) {
        if (view) view->removeFromSuperview();
    }
    addSubview(titleLabel());
    setUpTitleView();
    setUpGiftView();
}

void EndLiveAlert::setUpTitleView() {
    titleView_ = EndLiveTitleView::load();
    if (!titleView_) return;
    const double width = bounds().width();
    // The heading ends at 40 + 15 = 55, so the block starts 25 lower at 80, centred in the
    // summary's width.
    titleView_->setFrame({(width - EndLiveTitleView::kWidth) / 2, titleLabel()->frame().maxY() + kIncomeGap,
                          EndLiveTitleView::kWidth, EndLiveTitleView::kHeight});
    titleView_->setDatas(
        {incomeText(closeLive_->ticketIncome), incomeText(closeLive_->taskIncome), incomeText(closeLive_->cashIncome)});
    addSubview(titleView_);
}

void EndLiveAlert::setUpGiftView() {
    const double width = bounds().width();
    const auto& gifts = closeLive_->giftList;
    // Twelve gifts give a box 25 + 57 × 6 = 367 high instead of 310; the note and the button move
    // down with it because they are placed from this frame.
    giftView_ = EndLiveGiftView::make({(width - EndLiveGiftView::kWidth) / 2, kGiftTop, EndLiveGiftView::kWidth,
                                       EndLiveGiftView::heightForGiftCount(gifts.size())});
    giftView_->setGiftList(gifts);
    addSubview(giftView_);

    const ui::Rect box = giftView_->frame();
    noteLabel_ = ui::Label::make({box.origin.x, box.maxY() + kNoteGap, box.width(), kNoteHeight});
    noteLabel_->setNumberOfLines(2);
    noteLabel_->setTextColor(shell::ColorHex::hexStringToColor(kNoteColor));
    noteLabel_->setFont(ui::Font::systemFont(kNoteFontSize));
    noteLabel_->setTextAlignment(ui::TextAlignment::Left);
    noteLabel_->setText(std::string(kNoteText));
    addSubview(noteLabel_);

    const bool noGifts = gifts.empty();
    giftView_->setHidden(noGifts);
    noteLabel_->setHidden(noGifts);

    // With a 310-high box the note sits at 500 and the button at 540 + 25 = 565; with no gifts the
    // button takes the hidden note's y, 500.
    const double buttonTop = noGifts ? noteLabel_->frame().origin.y : noteLabel_->frame().maxY() + kButtonGap;
    enterButton_ = ui::Button::make(ui::Button::Type::Custom,
                                    {width / 2 - kButtonWidth / 2, buttonTop, kButtonWidth, kButtonHeight});
    enterButton_->layer()->setCornerRadius(kButtonCornerRadius);
    enterButton_->setClipsToBounds(true);
    enterButton_->layer()->setBorderWidth(kButtonBorderWidth);
    enterButton_->layer()->setBorderColor(ui::Color::white());
    enterButton_->setTitle(std::string(kButtonTitle));
    enterButton_->setTitleColor(ui::Color::white());
    enterButton_->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
    enterButton_->setAccessibilityIdentifier("endLiveEnterButton");
    enterButton_->addTarget(
        [weak = weakSelf<EndLiveAlert>()](ui::Control&) {
            if (auto self = weak.lock()) self->enterAction();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(enterButton_);

    // For example 565 + 40 + 20 = 625 high, so scrolling can reach the button when the screen is
    // shorter.
    setContentSize({width, enterButton_->frame().maxY() + kContentEndGap});
}

void EndLiveAlert::enterAction() {
    // Calling a copy keeps the callable alive even if the block reassigns enterActionBlock; with
    // no block set, the tap does nothing.
    if (auto block = enterActionBlock_) block();
}

}  // namespace live
