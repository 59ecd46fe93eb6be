/*
 * Withdraws cash to the bound bank card. Each appearance fetches the card under a fetch number, so
 * only the latest reply can show the card, open the no-card alert, or toast a failure and go back.
 * The button checks the typed amount against todayAmt in cents, then opens the password pop-up,
 * whose callback sends the withdrawal. The success and failure blocks only note what they heard in
 * a shared Withdrawal. The request-end observer then settles the outcome. An accepted amount waits
 * in acceptedAmount_ until this screen has appeared on top, and only then is the result screen
 * pushed.
 */
#include "wallet/QVDrawMoneyViewController.h"

#include <utility>

#include "api/WebClient.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ToolMethod.h"
#include "ui/BlockAlertView.h"
#include "ui/Font.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "wallet/MyBankCardSeam.h"
#include "wallet/QVDrawResultViewController.h"
#include "wallet/RLKPSWView.h"
#include "wallet/WithdrawAmount.h"
#include "widgets/ProfileLayout.h"

namespace wallet {

namespace {

using profile::ProfileLayout;
using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

constexpr double kDrawMargin = 15;
constexpr double kCardHeight = 110;
constexpr double kIconSide = 40;
constexpr double kAmountRowHeight = 60;
constexpr double kButtonHeight = 44;
constexpr const char* kBackground = "F7F7F7";
constexpr const char* kCardColor = "2d5bc2";
constexpr const char* kDrawTextColor = "2b2b2b";

}  // namespace

// What one withdrawal request has heard before it ends.
struct QVDrawMoneyViewController::Withdrawal {
    std::string amount;
    bool accepted = false;
    std::optional<std::string> failureText;
};

QVDrawMoneyViewController::QVDrawMoneyViewController() {
    // The layout binds the button to this name at registration, so the two strings must match.
    defineAction("drawMoneyAction:", [this](ui::Control&) { drawMoneyAction(); });
}

std::string QVDrawMoneyViewController::maxText(const std::optional<std::string>& todayAmt) {
    return foundation::Format::format("当前可提现最高金额%@元", WithdrawAmount::limitText(todayAmt));
}

void QVDrawMoneyViewController::setTodayAmt(std::optional<std::string> amount) {
    todayAmt_ = std::move(amount);
    // Before the view loads there is no label; initUIView writes the same text then, so the opener
    // may set todayAmt before or after loading.
    if (auto label = maxDrawMoneyLabel()) label->setText(maxText(todayAmt_));
}

// --- the layout -----------------------------------------------------------------------------

void QVDrawMoneyViewController::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The root takes the main screen's bounds; all other views are placed by constraints
        // inside it.
        auto root = b.topLevel(ui::View::make(ui::Screen::main().bounds()));
        root->setBackgroundColor(shell::ColorHex::hexStringToColor(kBackground));

        auto card = ui::View::make();
        card->setBackgroundColor(shell::ColorHex::hexStringToColor(kCardColor));
        root->addSubview(card);
        b.namedOutlet("bankCardBackgroundView", card);
        // The card sits 15 pt below the top, inset 15 pt on both sides, and is 110 pt tall.
        LayoutConstraintMaker::make(card, [](LayoutConstraintMaker& make) {
            make.top().equalTo(kDrawMargin);
            make.horizontalEdges().equalToSuperview().inset(kDrawMargin);
            make.height().equalTo(kCardHeight);
        });
        auto icon = ui::ImageView::make();
        icon->setBackgroundColor(ui::Color::white());
        card->addSubview(icon);
        b.namedOutlet("bankIcon", icon);
        LayoutConstraintMaker::make(icon, [](LayoutConstraintMaker& make) {
            make.left().equalTo(kDrawMargin);
            make.top().equalTo(kDrawMargin);
            make.size().equalTo(kIconSide);
        });
        // This label starts empty; showCard fills it with the bank name once the fetch answers.
        auto name = ProfileLayout::label("", ui::Font::boldSystemFont(16), ui::Color::white(), ui::TextAlignment::Left);
        card->addSubview(name);
        b.namedOutlet("bankName", name);
        auto type = ProfileLayout::label(kCardType, ui::Font::systemFont(12), ui::Color::white(1, 0.8),
                                         ui::TextAlignment::Left);
        card->addSubview(type);
        b.namedOutlet("bankType", type);
        // The name starts 12 pt right of the icon, level with its top; the type sits 2 pt below
        // the name, and the number is pinned to the card's bottom.
        LayoutConstraintMaker::make(name, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(icon, LayoutAttribute::Right).offset(12);
            make.top().equalTo(icon);
            make.right().equalTo(-kDrawMargin);
            make.height().equalTo(22);
        });
        LayoutConstraintMaker::make(type, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(name);
            make.below(name, 2);
            make.right().equalTo(-kDrawMargin);
            make.height().equalTo(16);
        });
        auto number = ProfileLayout::label("", ui::Font::systemFont(20), ui::Color::white(), ui::TextAlignment::Left);
        card->addSubview(number);
        b.namedOutlet("bankCardNumber", number);
        LayoutConstraintMaker::make(number, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(name);
            make.bottom().equalTo(-kDrawMargin);
            make.right().equalTo(-kDrawMargin);
            make.height().equalTo(26);
        });

        auto amountRow = ui::View::make();
        amountRow->setBackgroundColor(ui::Color::white());
        root->addSubview(amountRow);
        LayoutConstraintMaker::make(amountRow, [&](LayoutConstraintMaker& make) {
            make.below(card, kDrawMargin);
            make.horizontalEdges().equalToSuperview();
            make.height().equalTo(kAmountRowHeight);
        });
        auto caption = ProfileLayout::label("提现金额(元)", ui::Font::systemFont(15),
                                            shell::ColorHex::hexStringToColor(kDrawTextColor), ui::TextAlignment::Left);
        amountRow->addSubview(caption);
        LayoutConstraintMaker::make(caption, [](LayoutConstraintMaker& make) {
            make.left().equalTo(kDrawMargin);
            make.centerY().equalToSuperview();
            make.width().equalTo(100);
            make.height().equalTo(22);
        });
        // The caption is a fixed 100 pt wide; the field fills the space from 10 pt after it to 15
        // pt before the row's right edge.
        auto field = ui::TextField::make();
        field->setPlaceholder("请输入提现金额");
        field->setFont(ui::Font::systemFont(15));
        field->setKeyboardType(ui::TextInput::KeyboardType::DecimalPad);
        amountRow->addSubview(field);
        b.namedOutlet("drawMoneyTextField", field);
        LayoutConstraintMaker::make(field, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(caption, LayoutAttribute::Right).offset(10);
            make.right().equalTo(-kDrawMargin);
            make.centerY().equalToSuperview();
            make.height().equalTo(kButtonHeight);
        });

        auto max = ProfileLayout::label("", ui::Font::systemFont(13), ui::Color::gray(), ui::TextAlignment::Left);
        root->addSubview(max);
        b.namedOutlet("maxDrawMoneyLabel", max);
        LayoutConstraintMaker::make(max, [&](LayoutConstraintMaker& make) {
            make.below(amountRow, 10);
            make.horizontalEdges().equalToSuperview().inset(kDrawMargin);
            make.height().equalTo(18);
        });

        auto button = ui::Button::make(ui::Button::Type::Custom);
        button->setTitle(kTitle, ui::ControlState::Normal);
        button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        button->setBackgroundColor(shell::BaseViewController::themeColor());
        button->titleLabel()->setFont(ui::Font::systemFont(16));
        root->addSubview(button);
        b.namedOutlet("drawMoneyButton", button);
        // The tap reaches drawMoneyAction through the name defined in the constructor.
        b.action(button, ui::ControlEvent::TouchUpInside, "drawMoneyAction:");
        LayoutConstraintMaker::make(button, [&](LayoutConstraintMaker& make) {
            make.below(max, 30);
            make.horizontalEdges().equalToSuperview().inset(kDrawMargin);
            make.height().equalTo(kButtonHeight);
        });
    });
}

void QVDrawMoneyViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    view()->setBackgroundColor(shell::ColorHex::hexStringToColor(kBackground));
    // Rounding only shows because clipsToBounds is also set.
    if (auto card = bankCardBackgroundView()) {
        card->layer()->setCornerRadius(kCardCornerRadius);
        card->setClipsToBounds(true);
    }
    if (auto button = drawMoneyButton()) {
        button->layer()->setCornerRadius(kButtonCornerRadius);
        button->setClipsToBounds(true);
    }
    if (auto label = maxDrawMoneyLabel()) label->setText(maxText(todayAmt_));
}

// --- the card -------------------------------------------------------------------------------

void QVDrawMoneyViewController::viewWillAppear(bool animated) {
    shell::BaseViewController::viewWillAppear(animated);
    // With a result still to show, the result screen comes next and this form is done.
    if (!acceptedAmount_) getMineBankCard();
}

void QVDrawMoneyViewController::viewDidAppear(bool animated) {
    shell::BaseViewController::viewDidAppear(animated);
    // The result is pushed here, not in viewWillAppear, because showAcceptedResult needs the
    // Appeared state.
    showAcceptedResult();
}

void QVDrawMoneyViewController::viewWillDisappear(bool animated) {
    shell::BaseViewController::viewWillDisappear(animated);
    // What the card fetch still brings is for a screen the user has left: the next appearance
    // asks again.
    ++cardFetch_;
    if (cardTask_) api::WebClient::sharedClient().removeOperation(cardTask_);
    cardTask_.reset();
}

void QVDrawMoneyViewController::getMineBankCard() {
    // Each fetch takes the next number. For example, with cardFetch_ at 3, this fetch is 4, and a
    // late reply tagged 3 is ignored.
    const std::uint64_t fetch = ++cardFetch_;
    if (cardTask_) api::WebClient::sharedClient().removeOperation(cardTask_);
    showWaiting();
    auto weak = weakSelf<QVDrawMoneyViewController>();
    // An answered but unaccepted reply and a request that got no answer both end in onCardFailed
    // for the same fetch.
    cardTask_ = api::WebClient::sharedClient().getMineBankCard(
        [weak, fetch](const api::Task&, const std::optional<MyBankCardInfoModel>& card, bool accepted,
                      const std::optional<std::string>& msg) {
            auto screen = weak.lock();
            if (!screen) return;
            if (accepted) {
                screen->onCard(fetch, card);
            } else {
                screen->onCardFailed(fetch, msg);
            }
        },
        weakly(&QVDrawMoneyViewController::onCardFailed, fetch));
    // Registered, unlike the withdrawal, so leaving the screen for good cancels the card fetch.
    registerRequest(cardTask_);
}

void QVDrawMoneyViewController::onCard(std::uint64_t fetch, const std::optional<MyBankCardInfoModel>& card) {
    if (fetch != cardFetch_) return;
    // The finished task is forgotten, so a later viewWillDisappear or fetch does not try to remove
    // it.
    cardTask_.reset();
    hideWaiting();
    // Stored even when empty, so bankCardModel() tells "no card" after an answered fetch.
    bankCardModel_ = card;
    if (card) {
        showCard(*card);
    } else {
        showNoCardAlert();
    }
}

void QVDrawMoneyViewController::onCardFailed(std::uint64_t fetch, const std::optional<std::string>& msg) {
    if (fetch != cardFetch_) return;
    cardTask_.reset();
    hideWaiting();
    // The server's text is toasted first, then the fixed card-failure text.
    showFailure(msg);
    showFailure(kCardFailedText);
    auto weak = weakSelf<QVDrawMoneyViewController>();
    // Go back kBackDelay (0.3 s) later, giving time for the toasts to be seen.
    foundation::RunLoop::main().postAfter(kBackDelay, [weak, fetch] {
        // Back only from where the failure was seen: not after a newer fetch, not from under
        // another screen.
        auto screen = weak.lock();
        if (screen && screen->cardFetch_ == fetch && screen->isTopScreen()) screen->goBack();
    });
}

void QVDrawMoneyViewController::showCard(const MyBankCardInfoModel& card) {
    // Missing fields show as empty strings; the number passes through turnBankCardId before
    // display.
    if (auto icon = bankIcon()) shell::ImageViewAvatar::setHeaderNoCircle(icon, card.bankIconUrl.value_or(""));
    if (auto label = bankName()) label->setText(card.bankName.value_or(""));
    if (auto label = bankCardNumber()) label->setText(shell::ToolMethod::turnBankCardId(card.card.value_or("")));
}

void QVDrawMoneyViewController::showNoCardAlert() {
    // At most one no-card alert is shown. Only a weak reference is held, so a dismissed alert does
    // not stay alive because of this screen.
    if (auto shown = noCardAlert_.lock(); shown && shown->isVisible()) return;
    auto alert = ui::BlockAlertView::make(kNoCardTitle, kNoCardMessage, kNoCardCancel, {kNoCardBind},
                                          weakly(&QVDrawMoneyViewController::noCardAnswered));
    noCardAlert_ = alert;
    alert->show();
}

void QVDrawMoneyViewController::noCardAnswered(long buttonIndex) {
    auto nav = navigationController();
    if (!nav) return;
    // Index 0 is the cancel button; it goes back only while this screen is on top.
    if (buttonIndex == 0) {
        if (isTopScreen()) nav->popViewController(true);
        return;
    }
    // A plain card screen: no trade password known, nothing to tell this screen, no card.
    nav->pushViewController(MyBankCardSeam::make(false, {}, std::nullopt), true);
}

void QVDrawMoneyViewController::showAcceptedResult() {
    if (!acceptedAmount_) return;
    // Covered (another screen pushed or presented over it) or on its way in or out: the next
    // appearance shows it.
    auto nav = navigationController();
    if (!nav || !isTopScreen() || appearanceState() != AppearanceState::Appeared) return;
    // The amount is cleared before the push, so a later viewDidAppear on return does not push the
    // result a second time.
    const std::string amount = std::move(*acceptedAmount_);
    acceptedAmount_.reset();
    nav->pushViewController(QVDrawResultViewController::initWithMoney(amount), true);
}

bool QVDrawMoneyViewController::isTopScreen() const {
    auto nav = navigationController();
    return nav && nav->topViewController().get() == this;
}

// --- the withdrawal -------------------------------------------------------------------------

void QVDrawMoneyViewController::drawMoneyAction() {
    // While a withdrawal is running, taps are ignored.
    if (withdrawing_) return;
    auto field = drawMoneyTextField();
    const std::string typed = field ? field->text() : std::string();
    const auto cents = WithdrawAmount::typedCents(typed);
    if (!cents) {
        showFailure(kNoAmountText);
        return;
    }
    // The check is done in cents. For example, with todayAmt "100.50", typing "100.5" gives 10050,
    // which is not above 10050 and passes; "100.51" gives 10051 and is refused.
    if (*cents > WithdrawAmount::limitCents(todayAmt_)) {
        showFailure(maxText(todayAmt_));
        return;
    }
    // Ends editing, which hides the keyboard before the pop-up shows.
    view()->endEditing(true);
    // The amount confirmed in the pop-up is the amount sent.
    const std::string amount = WithdrawAmount::trimmed(typed);
    // Any earlier pop-up is dismissed before a new one replaces it.
    if (pswView_) pswView_->dismiss();
    pswView_ = RLKPSWView::viewFromXib();
    if (!pswView_) return;
    // The pop-up shows the amount as yuan (10050 cents becomes 100.5). Its callback adds the
    // password to the amount bound here.
    pswView_->showMoneyCount(static_cast<double>(*cents) / 100.0, view(),
                             weakly(&QVDrawMoneyViewController::sendWithdrawal, amount));
}

void QVDrawMoneyViewController::sendWithdrawal(const std::string& amount, const std::string& password) {
    // Checked again here, because the pop-up's callback can fire while a withdrawal is already
    // running.
    if (withdrawing_) return;
    withdrawing_ = true;
    showWaiting();
    // Shared by both reply blocks and the end observer: the blocks only record, and
    // withdrawalEnded decides from what they recorded.
    auto withdrawal = std::make_shared<Withdrawal>();
    withdrawal->amount = amount;
    auto& client = api::WebClient::sharedClient();
    // Not registered: leaving the screen must not cancel a withdrawal that went out.
    const api::Task task = client.withdrawCash(
        amount, password, [withdrawal] { withdrawal->accepted = true; },
        [withdrawal](const std::optional<std::string>& msg) { withdrawal->failureText = msg; });
    // The request's end tells a refusal (the server answered) from a request that got no
    // answer, and comes for a 401 too, which runs neither block.
    auto weak = weakSelf<QVDrawMoneyViewController>();
    withdrawalEnd_ = client.observeRequestFinished(task, [weak, withdrawal](api::WebClient::RequestEnd end) {
        if (auto screen = weak.lock()) screen->withdrawalEnded(end, *withdrawal);
    });
}

void QVDrawMoneyViewController::withdrawalEnded(api::WebClient::RequestEnd end, const Withdrawal& withdrawal) {
    using End = api::WebClient::RequestEnd;
    // Cleared before the switch, so every kind of end, Unauthorized included, lets a new attempt
    // start.
    withdrawing_ = false;
    hideWaiting();
    if (pswView_) pswView_->dismiss();
    switch (end) {
        case End::Replied:
            if (!withdrawal.accepted) {
                // Refused: nothing was carried out, the amount stays for another try.
                showFailure(withdrawal.failureText);
                break;
            }
            // Carried out: the amount goes, so that no tap sends it again, and the result is
            // kept until the user can see it.
            if (auto field = drawMoneyTextField()) field->setText("");
            // Kept until the result screen can be pushed, now or on the next appearance on top.
            acceptedAmount_ = withdrawal.amount;
            showAcceptedResult();
            break;
        case End::Failed:
        case End::Cancelled:
            // No answer: the withdrawal may have been carried out. The records tell; the amount
            // goes, so that a retry is typed again.
            QV_LOGF("withdrawal of %@ ended without an answer", withdrawal.amount);
            if (auto field = drawMoneyTextField()) field->setText("");
            showFailure(kResultUnknownText);
            break;
        case End::Unauthorized:
            // The session has ended; the app signs out.
            break;
    }
}

}  // namespace wallet
