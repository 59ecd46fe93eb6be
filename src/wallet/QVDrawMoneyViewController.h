#pragma once

// QVDrawMoneyViewController ("提现"): the withdrawal of cash to the bound bank card. The opener
// (the cash account) sets todayAmt, the most that may be withdrawn now, before pushing it.
//
// The card, on every appearance (also back from the card screens): the waiting overlay and
// "/confined/myBankCard". A card shows its icon unrounded, its bank and its number masked
// (ToolMethod::turnBankCardId). No card: the alert "提示" / "您还没有绑定银行卡，请先去绑定！"
// with "不提了" (back) and "去绑卡" (the card screen through MyBankCardSeam, plain: no trade
// password known, no block, no card). A failure or refusal: its text, then
// "获取银行卡信息失败，请返回重试", and back 0.3 s later. Only the latest fetch answers; leaving
// the screen drops the one running.
//
// The withdraw button: the typed amount must be an amount (WithdrawAmount) above 0, else
// "请输入提现金额"; in cents it may not exceed todayAmt (rounded down to the cent, missing = 0),
// else "当前可提现最高金额<todayAmt>元". Then the trade-password pop-up (RLKPSWView) with the
// amount; its sixth digit sends "/confined/withdrawCash" {"amount": the trimmed text,
// "dealPwd": the digits}, both strings, under the waiting overlay. One withdrawal at a time:
// from the sixth digit to the request's end nothing starts another. Its end:
// - accepted: the field is emptied (that withdrawal went; nothing is left to send it again)
//   and the result screen (QVDrawResultViewController) with the same text is pushed. While
//   another screen covers this one (pushed over it, presented over its container), the result
//   is kept and pushed when this screen has appeared on top again;
// - refused by the server: its message toasts, the amount stays for another try;
// - no answer of the server (a transport error, a cancelled request): the withdrawal may have
//   been carried out, so the field is emptied and "提现结果未知，请查看提现记录" sends the user to
//   the records before a retry.
// The request is not tied to the screen's life: a withdrawal that went out is never cancelled.
//
// The layout "QVDrawMoneyViewController" (outlets as the class's accessors, each also its view's
// accessibility id). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "api/WebClient.h"
#include "foundation/ObservationToken.h"
#include "models/wallet/MyBankCardInfoModel.h"
#include "shell/LayoutScreen.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace ui {
class BlockAlertView;
}

namespace wallet {

class RLKPSWView;

class QVDrawMoneyViewController : public shell::LayoutScreen<QVDrawMoneyViewController> {
    QV_VIEW_CLASS(QVDrawMoneyViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "QVDrawMoneyViewController";
    static constexpr const char* kLayoutName = "QVDrawMoneyViewController";
    static constexpr const char* kTitle = "提现";
    static constexpr const char* kNoAmountText = "请输入提现金额";
    static constexpr const char* kNoCardTitle = "提示";
    static constexpr const char* kNoCardMessage = "您还没有绑定银行卡，请先去绑定！";
    static constexpr const char* kNoCardCancel = "不提了";
    static constexpr const char* kNoCardBind = "去绑卡";
    static constexpr const char* kCardFailedText = "获取银行卡信息失败，请返回重试";
    static constexpr const char* kResultUnknownText = "提现结果未知，请查看提现记录";
    static constexpr const char* kCardType = "储蓄卡";
    static constexpr double kBackDelay = 0.3;
    static constexpr double kCardCornerRadius = 8;
    static constexpr double kButtonCornerRadius = 5;

    static std::shared_ptr<QVDrawMoneyViewController> make() {
        return foundation::Object::create<QVDrawMoneyViewController>();
    }
    static void registerLayout();
    // "当前可提现最高金额<limit>元", a missing limit as "0".
    static std::string maxText(const std::optional<std::string>& todayAmt);

    QVDrawMoneyViewController();

    std::string className() const override { return kClassName; }

    const std::optional<std::string>& todayAmt() const { return todayAmt_; }
    void setTodayAmt(std::optional<std::string> amount);
    // The card of the last answered fetch (none: no card, or not known).
    const std::optional<MyBankCardInfoModel>& bankCardModel() const { return bankCardModel_; }
    // The pop-up of the current attempt (null before the first).
    const std::shared_ptr<RLKPSWView>& pswView() const { return pswView_; }
    // From the sixth digit to the end of the withdrawal request.
    bool isWithdrawing() const { return withdrawing_; }

    std::shared_ptr<ui::ImageView> bankIcon() const { return outlet<ui::ImageView>("bankIcon"); }
    std::shared_ptr<ui::Label> bankName() const { return outlet<ui::Label>("bankName"); }
    std::shared_ptr<ui::Label> bankType() const { return outlet<ui::Label>("bankType"); }
    std::shared_ptr<ui::View> bankCardBackgroundView() const { return outlet<ui::View>("bankCardBackgroundView"); }
    std::shared_ptr<ui::Label> bankCardNumber() const { return outlet<ui::Label>("bankCardNumber"); }
    std::shared_ptr<ui::TextField> drawMoneyTextField() const { return outlet<ui::TextField>("drawMoneyTextField"); }
    std::shared_ptr<ui::Label> maxDrawMoneyLabel() const { return outlet<ui::Label>("maxDrawMoneyLabel"); }
    std::shared_ptr<ui::Button> drawMoneyButton() const { return outlet<ui::Button>("drawMoneyButton"); }

    // The withdraw button: the amount checks, then the pop-up.
    void drawMoneyAction();
    // Asks for the bound card (what every appearance does).
    void getMineBankCard();

    void initUIView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    struct Withdrawal;

    void onCard(std::uint64_t fetch, const std::optional<MyBankCardInfoModel>& card);
    void onCardFailed(std::uint64_t fetch, const std::optional<std::string>& msg);
    void showCard(const MyBankCardInfoModel& card);
    void showNoCardAlert();
    void noCardAnswered(long buttonIndex);
    void sendWithdrawal(const std::string& amount, const std::string& password);
    void withdrawalEnded(api::WebClient::RequestEnd end, const Withdrawal& withdrawal);
    // The accepted withdrawal's result screen, when this screen is shown on top; else later.
    void showAcceptedResult();
    bool isTopScreen() const;

    std::optional<std::string> todayAmt_;
    std::optional<MyBankCardInfoModel> bankCardModel_;
    std::shared_ptr<RLKPSWView> pswView_;
    std::weak_ptr<ui::BlockAlertView> noCardAlert_;
    // The card fetch: the latest one's number and its task.
    std::uint64_t cardFetch_ = 0;
    api::Task cardTask_;
    bool withdrawing_ = false;
    foundation::ObservationToken withdrawalEnd_;
    // The amount of an accepted withdrawal whose result screen has not been shown yet.
    std::optional<std::string> acceptedAmount_;
};

}  // namespace wallet
