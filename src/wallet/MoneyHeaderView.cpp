/*
 * Builds a white header with a left-aligned title label, a large centred amount label under it
 * and, only when created with a button, a full-width themed button pinned to the bottom.
 * initWithButton passes the flag to the constructor, and didCreate reads it later to decide
 * whether the button is built. setTitle fills the labels; its four-argument form also sets the
 * button title and stores the block that btnClicked runs on a tap.
 */
#include "wallet/MoneyHeaderView.h"

#include <utility>

#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/CommonView.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/LayoutConstraintMaker.h"

namespace wallet {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

std::shared_ptr<MoneyHeaderView> MoneyHeaderView::initWithButton(bool withButton) {
    return foundation::Object::create<MoneyHeaderView>(withButton);
}

MoneyHeaderView::MoneyHeaderView(bool withButton) : withButton_(withButton) {}

void MoneyHeaderView::didCreate() {
    setBackgroundColor(ui::Color::white());
    titleLabel_ = shell::CommonView::makeLabelFont(kTitleFontSize, shell::ColorHex::hexStringToColor(kTitleColor),
                                                   ui::TextAlignment::Left);
    titleLabel_->setAccessibilityIdentifier("titleLabel");
    addSubview(titleLabel_);
    // Only the top-left corner is pinned, 15 pt in and 20 pt down, so the label's width follows
    // its text.
    LayoutConstraintMaker::make(titleLabel_, [](LayoutConstraintMaker& make) {
        make.left().equalTo(kSideMargin);
        make.top().equalTo(kTitleTop);
    });

    moneyLabel_ = shell::CommonView::makeLabelFont(kMoneyFontSize, shell::BaseViewController::themeColor(),
                                                   ui::TextAlignment::Center);
    moneyLabel_->setFont(ui::Font::named(kMoneyFontName, kMoneyFontSize));
    moneyLabel_->setAccessibilityIdentifier("moneyLabel");
    addSubview(moneyLabel_);
    // Captures this because the amount is placed 15 pt below the title label's bottom, which is
    // only reachable through the member.
    LayoutConstraintMaker::make(moneyLabel_, [this](LayoutConstraintMaker& make) {
        make.top().equalTo(titleLabel_, LayoutAttribute::Bottom).offset(kMoneyGap);
        make.centerX().equalToSuperview();
    });

    // Without a button the set-up stops here, so bottomButton_ stays null and no tap target is
    // registered.
    if (!withButton_) return;
    bottomButton_ = shell::CommonView::makeButtonWithTitleFont(kButtonFontSize, ui::Color::white(), "");
    bottomButton_->setImage(nullptr, ui::ControlState::Normal);
    bottomButton_->setBackgroundColor(shell::BaseViewController::themeColor());
    bottomButton_->layer()->setCornerRadius(kButtonCornerRadius);
    // Clipping lets the 3-pt corner radius also cut the themed background colour.
    bottomButton_->setClipsToBounds(true);
    bottomButton_->setAccessibilityIdentifier("bottomButton");
    addSubview(bottomButton_);
    // A 15-pt left inset plus horizontal centring gives a matching 15-pt right inset, so the
    // button's width follows the header's width; its bottom sits 15 pt above the header's bottom.
    LayoutConstraintMaker::make(bottomButton_, [](LayoutConstraintMaker& make) {
        make.height().equalTo(kButtonHeight);
        make.left().equalTo(kSideMargin);
        make.centerX().equalToSuperview();
        make.bottom().equalTo(-kSideMargin);
    });
    // A tap calls btnClicked, which runs whatever block the latest four-argument setTitle stored.
    bottomButton_->addTarget(sharedSelf<MoneyHeaderView>(), &MoneyHeaderView::btnClicked,
                             ui::ControlEvent::TouchUpInside);
}

void MoneyHeaderView::setTitle(const std::string& title, const std::string& money) {
    titleLabel_->setText(title);
    moneyLabel_->setText(money);
}

// The block is stored even when there is no button, while the button title is set only when a
// button exists.
void MoneyHeaderView::setTitle(const std::string& title, const std::string& money, const std::string& buttonTitle,
                               Block clicked) {
    setTitle(title, money);
    if (bottomButton_) bottomButton_->setTitle(buttonTitle, ui::ControlState::Normal);
    moneyButtonClicked_ = std::move(clicked);
}

void MoneyHeaderView::btnClicked() {
    // A copy: the block may replace itself while it runs.
    if (auto block = moneyButtonClicked_) block();
}

}  // namespace wallet
