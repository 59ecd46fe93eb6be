/*
 * Builds and runs the gift panel's bottom bar. registerLayout describes the bar once in the shared
 * layout registry: caption and balance labels, the recharge and send buttons, their outlet names
 * and their action selectors. load registers that layout when it is absent and builds a bar from
 * it, and the constructor binds the selector names to rechargeAction and sendButtonAction, which
 * call the blocks set from outside. awakeFromNib styles the send button, and layoutSubviews places
 * the send button at the right edge and the caption, balance and recharge button from the left
 * margin.
 */
#include "live/GiftBottomView.h"

#include <algorithm>

#include "shell/BaseViewController.h"
#include "shell/ViewFrameChange.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/LayoutRegistry.h"
#include "ui/TextMeasurer.h"

namespace live {

namespace {
// Fixed widths of the balance caption and the recharge button; the balance label between them
// takes the width of its text.
constexpr double kCaptionWidth = 36;
constexpr double kRechargeWidth = 44;
}  // namespace

std::shared_ptr<GiftBottomView> GiftBottomView::load() {
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<GiftBottomView>();
}

void GiftBottomView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto bar = b.topLevel(foundation::Object::create<GiftBottomView>());
        auto caption = b.add(ui::Label::make());
        caption->setText(kBalanceCaption);
        caption->setAccessibilityIdentifier("balanceCaption");
        auto balance = b.add(ui::Label::make());
        balance->setText("");
        auto recharge = b.add(ui::Button::make());
        recharge->setTitle(kRechargeTitle);
        recharge->setTitleColor(ui::Color::rgb(1, 0.8, 0.2));
        auto send = b.add(ui::Button::make());
        send->setTitle(kSendTitle);
        send->setTitleColor(ui::Color::white());
        for (const auto& label : {caption, balance}) {
            label->setTextColor(ui::Color::white());
            label->setFont(ui::Font::systemFont(kFontSize));
        }
        // The caption is not an outlet: it is added by hand, and layoutSubviews finds it by its
        // accessibility identifier.
        bar->addSubview(caption);
        b.outletSubviews(
            bar, *bar,
            {{"balanceLabel", balance}, {"rechargeButton", recharge}, {"sendButton", send}});
        // These selector strings must match the ones the constructor defines, or the taps reach no
        // method.
        b.action(recharge, ui::ControlEvent::TouchUpInside, bar, "rechargeAction:");
        b.action(send, ui::ControlEvent::TouchUpInside, bar, "sendButtonAction:");
    });
}

void GiftBottomView::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

GiftBottomView::GiftBottomView(const ui::Rect& frame) : ui::View(frame) {
    defineAction("rechargeAction:", [this](ui::Control&) { rechargeAction(); });
    defineAction("sendButtonAction:", [this](ui::Control&) { sendButtonAction(); });
}

void GiftBottomView::awakeFromNib() {
    if (auto send = sendButton()) {
        send->setBackgroundColor(shell::BaseViewController::themeColor());
        send->layer()->setCornerRadius(kSendCornerRadius);
        send->setClipsToBounds(true);
        send->layer()->setBorderWidth(1);
        send->layer()->setBorderColor(ui::Color::red());
    }
}

void GiftBottomView::rechargeAction() {
    // A copy: the block may replace itself while it runs.
    if (auto block = rechargeBlock_) block();
}

void GiftBottomView::sendButtonAction() {
    // Copied the same way as the recharge block; while no block is set, a tap does nothing.
    if (auto block = sendBlock_) block();
}

void GiftBottomView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Rect b = bounds();
    // Example: bounds of 375 by 45 put the send button at x 295 (375 − 10 − 70), y 7.5, and the
    // caption at x 10 with the balance at x 46; a balance text 30 wide puts the recharge button at
    // x 80 (46 + 30 + 4).
    const double sendTop = (b.height() - kSendHeight) / 2;
    if (auto send = sendButton()) send->setFrame({b.width() - kMargin - kSendWidth, sendTop, kSendWidth, kSendHeight});
    double x = kMargin;
    for (const auto& sub : subviews()) {
        if (sub->accessibilityIdentifier() == "balanceCaption") sub->setFrame({x, 0, kCaptionWidth, b.height()});
    }
    x += kCaptionWidth;
    double balanceWidth = 60;
    if (auto balance = balanceLabel()) {
        // The fitted width of the text, held to 10 ... 120 points; without a balance outlet the
        // recharge button is placed as if the balance were 60 wide.
        balanceWidth = std::clamp(balance->sizeThatFits({b.width(), b.height()}).width, 10.0, 120.0);
        balance->setFrame({x, 0, balanceWidth, b.height()});
    }
    if (auto recharge = rechargeButton()) recharge->setFrame({x + balanceWidth + 4, sendTop, kRechargeWidth, kSendHeight});
}

}  // namespace live
