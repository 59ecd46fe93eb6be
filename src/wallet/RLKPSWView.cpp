/*
 * Builds and runs the six-digit trade-password pop-up: registerLayout describes the white card
 * with its title and amount label, viewFromXib makes a pop-up from it, and the input field and
 * dimming cover are made on first use. showMoneyCount, dismiss and textChanged share three flags:
 * shown_ lets a pop-up be shown once, closing_ lets it close once, and ended_ lets the end block
 * run once. Typing reaches textChanged through the field's EditingChanged event, which updates the
 * dots and, at the sixth digit, calls the block and closes. The show animation holds the pop-up
 * weakly; the close animation holds it strongly until it is removed.
 */
#include "wallet/RLKPSWView.h"

#include <utility>

#include "foundation/Format.h"
#include "foundation/Utf16.h"
#include "shell/BaseViewController.h"
#include "shell/ViewFrameChange.h"
#include "ui/AffineTransform.h"
#include "ui/Font.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/ViewAnimation.h"
#include "widgets/RLKTextFiled.h"

namespace wallet {

namespace {

constexpr double kTitleTop = 18;
constexpr double kMoneyTop = 44;
constexpr double kLineHeight = 24;
constexpr double kFieldFontSize = 30;
constexpr double kFieldCornerRadius = 5;

}  // namespace

RLKPSWView::RLKPSWView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<RLKPSWView> RLKPSWView::viewFromXib() {
    // Registering only when absent means viewFromXib works without an earlier registerLayout call,
    // and also after unregisterLayout.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<RLKPSWView>();
}

void RLKPSWView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The card is kWidth by kHeight, 280 by 150 pt.
        auto pop = b.topLevel(foundation::Object::create<RLKPSWView>(ui::Rect{0, 0, kWidth, kHeight}));
        pop->setAccessibilityIdentifier("pswView");
        pop->setBackgroundColor(ui::Color::white());
        pop->layer()->setCornerRadius(kCornerRadius);
        pop->setClipsToBounds(true);
        auto title = ui::Label::make({0, kTitleTop, kWidth, kLineHeight});
        title->setText(kTitle);
        title->setFont(ui::Font::systemFont(16));
        title->setTextAlignment(ui::TextAlignment::Center);
        pop->addSubview(title);
        auto money = ui::Label::make({0, kMoneyTop, kWidth, kLineHeight + 6});
        money->setFont(ui::Font::boldSystemFont(22));
        money->setTextColor(shell::BaseViewController::themeColor());
        money->setTextAlignment(ui::TextAlignment::Center);
        pop->addSubview(money);
        // Only the amount label gets an outlet, so moneyLabel() can find it; the title keeps its
        // fixed text.
        b.namedOutlet(pop, "moneyLabel", money);
    });
}

void RLKPSWView::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

const std::shared_ptr<widgets::RLKTextFiled>& RLKPSWView::textField() {
    if (!textField_) {
        // With the constants, the frame is x 22, y 150 - 22 - 44 = 84, width 280 - 44 = 236,
        // height 44, so the field sits 22 pt from the left, right and bottom edges.
        const ui::Rect frame{kFieldInset, kHeight - kFieldInset - kFieldHeight, kWidth - 2 * kFieldInset, kFieldHeight};
        textField_ = widgets::RLKTextFiled::make(frame);
        textField_->setAccessibilityIdentifier("pswTextField");
        textField_->setBackgroundColor(ui::Color::white());
        textField_->layer()->setBorderColor(ui::Color::lightGray());
        textField_->layer()->setBorderWidth(1);
        textField_->layer()->setCornerRadius(kFieldCornerRadius);
        textField_->setSecureTextEntry(true);
        // Clear text and caret leave only the field's cell dots visible.
        textField_->setTextColor(ui::Color::clear());
        textField_->setTintColor(ui::Color::clear());
        textField_->setFont(ui::Font::systemFont(kFieldFontSize));
        textField_->setKeyboardType(ui::TextInput::KeyboardType::NumberPad);
        textField_->setPattern(kPattern);
        textField_->addTarget(sharedSelf<RLKPSWView>(), &RLKPSWView::textChanged, ui::ControlEvent::EditingChanged);
        addSubview(textField_);
    }
    return textField_;
}

const std::shared_ptr<ui::Control>& RLKPSWView::coverView() {
    if (!coverView_) {
        // The empty frame is replaced with the host's bounds in showMoneyCount before the cover is
        // added.
        coverView_ = foundation::Object::create<ui::Control>(ui::Rect{});
        coverView_->setAccessibilityIdentifier("pswCover");
        coverView_->setBackgroundColor(ui::Color::rgb(0, 0, 0, kCoverAlpha));
        coverView_->addTarget(sharedSelf<RLKPSWView>(), &RLKPSWView::dismiss, ui::ControlEvent::TouchUpInside);
    }
    return coverView_;
}

std::shared_ptr<RLKPSWView> RLKPSWView::showMoneyCount(double amount, const std::shared_ptr<ui::View>& view,
                                                       EndBlock endBlock) {
    auto self = sharedSelf<RLKPSWView>();
    // shown_ is never reset, so once a pop-up has been shown every later call returns it
    // untouched, even after it has closed.
    if (!view || shown_) return self;
    shown_ = true;
    // Calling textField() here creates the field before the pop-up appears, so the later focus,
    // dismiss and textChanged all find textField_ set.
    const auto& field = textField();
    field->setText("");
    showDots(0);
    endEditBlock_ = std::move(endBlock);
    // An amount of 0.5 shows as "¥0.50"; without the outlet the amount is simply not shown.
    if (auto label = moneyLabel()) label->setText(foundation::Format::format("¥%.2lf", amount));

    const ui::Rect host = view->bounds();
    coverView()->setFrame(host);
    // The cover goes in first so the pop-up lies above it and only taps outside the card reach the
    // cover.
    view->addSubview(coverView_);
    view->addSubview(self);
    // On a 375 by 667 host the centre is (187.5, 233.5).
    setCenter({host.size.width / 2, host.size.height / 2 - kRaise});
    // Starting at scale 1.3 and alpha 0 lets the animation shrink the card to its natural size
    // while it fades in.
    setTransform(ui::AffineTransform::makeScale(kStartScale, kStartScale));
    setAlpha(0);
    std::weak_ptr<RLKPSWView> weak = self;
    ui::ViewAnimation::animate(
        kFadeDuration,
        [weak] {
            if (auto pop = weak.lock()) {
                pop->setTransform(ui::AffineTransform::identity());
                pop->setAlpha(1);
            }
        },
        [weak](bool) {
            // The number pad opens once the pop-up stands, unless it was closed meanwhile.
            auto pop = weak.lock();
            if (pop && pop->isOpen()) pop->textField()->becomeFirstResponder();
        });
    return self;
}

void RLKPSWView::dismiss() {
    if (!shown_ || closing_) return;
    closing_ = true;
    endEditing(true);
    if (textField_) textField_->resignFirstResponder();
    // The strong capture keeps the pop-up alive until it is removed, even if the owner has already
    // let go of it.
    auto self = sharedSelf<RLKPSWView>();
    ui::ViewAnimation::animate(
        kFadeDuration,
        [self] {
            self->setTransform(ui::AffineTransform::makeScale(kStartScale, kStartScale));
            self->setAlpha(0);
        },
        [self](bool) {
            // The cover lives on the host view, not inside the pop-up, so it has to be removed
            // separately.
            if (self->coverView_) self->coverView_->removeFromSuperview();
            self->removeFromSuperview();
        });
}

void RLKPSWView::touchesEnded(const ui::TouchSet&) { dismiss(); }

void RLKPSWView::textChanged() {
    const std::string text = textField_ ? textField_->text() : std::string();
    // Counted in UTF-16 units, so each digit counts as one.
    const std::size_t count = foundation::Utf16::length(text);
    // Requiring isOpen stops digits typed during the close animation from calling the block.
    if (count == static_cast<std::size_t>(kDigits) && !ended_ && isOpen()) {
        // One attempt per pop-up: the block runs once, whatever is typed afterwards.
        ended_ = true;
        if (endEditBlock_) endEditBlock_(text);
        dismiss();
    }
    // The dots are updated after dismiss as well, so the sixth dot still appears while the card
    // fades out.
    showDots(count);
    // Forwarding ValueChanged lets any other target of the field follow each edit.
    if (textField_) textField_->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void RLKPSWView::showDots(std::size_t count) {
    if (!textField_) return;
    // For a count of 2, dots 0 and 1 are shown and dots 2 to 5 are hidden.
    for (int i = 0; i < widgets::RLKTextFiled::kCellCount; ++i) {
        if (auto dot = textField_->dot(i)) dot->setHidden(static_cast<std::size_t>(i) >= count);
    }
}

}  // namespace wallet
