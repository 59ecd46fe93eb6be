#pragma once

// QVSecuritCenterViewController ("安全中心"): the account's protection settings, pushed by the
// Mine tab. Four 55-pt rows on a grey table and the "退出登录" button below it:
//
// | row | title        | note        | right                                      | tap                        |
// | 0   | "推广码"     |             | the stored record's expandCode             | nothing                    |
// | 1   | "我的银行卡" | "(用于提现)" | "已绑定" with a card, else "未绑定"        | the card screen            |
// | 2   | "交易密码"   |             | "" with a trade password, else "去设置"    | the menu or the set screen |
// | 3   | "登录密码"   |             | "重置"                                     | the login password reset   |
//
// In review mode the card row is 0 pt high, shows no texts and opens nothing.
//
// getInitData (on load, and whenever a screen opened from here reports a change) asks at once,
// both requests registered with the screen, under the waiting overlay, which the card answer
// ends: the bound card ("/confined/myBankCard"; a failure or refusal toasts and forgets the
// card) and whether a trade password exists ("/confined/isFirstModifyDealPwd"; a failure or
// refusal changes no text). Only the latest request of each kind is applied.
//
// Taps: the card row makes the card screen through MyBankCardSeam (the password flag, a block
// that runs getInitData, the known card). The trade-password row goes by the latest answer: a
// password: the registry's "DealPSWManagerController"; none: the set screen through
// SetDealPSWSeam (its success block runs getInitData). Without an answer (none yet, or the
// latest query failed or was refused) the tap asks first, under the waiting overlay, and goes
// by that answer; a failed ask toasts and opens nothing, so the set screen, which sends an
// empty current password, never opens for a user who has one. The login-password row opens
// shell::AccountFormSeam::makeResetLogin(). A screen is only pushed while this one is on top.
//
// "退出登录" asks "确定退出登录?" ("取消" / "确定"); "确定" sends "/confined/logout" under the waiting
// overlay, one at a time: success ends the session (QVAPPSingleton::logOut(), also when the
// screen has gone meanwhile), a failure toasts "退出失败" and the user stays signed in.
//
// Built in code. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "models/wallet/MyBankCardInfoModel.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "wallet/BankCardFetch.h"

namespace wallet {

class QVSecuritCenterViewController : public shell::BaseViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    QV_VIEW_CLASS(QVSecuritCenterViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "QVSecuritCenterViewController";
    static constexpr const char* kTitle = "安全中心";
    static constexpr const char* kLogoutTitle = "退出登录";
    static constexpr const char* kLogoutQuestion = "确定退出登录?";
    static constexpr const char* kLogoutCancel = "取消";
    static constexpr const char* kLogoutConfirm = "确定";
    static constexpr const char* kLogoutFailed = "退出失败";
    static constexpr const char* kBound = "已绑定";
    static constexpr const char* kUnbound = "未绑定";
    static constexpr const char* kSetPassword = "去设置";
    static constexpr const char* kReset = "重置";
    static constexpr double kRowHeight = 55;
    static constexpr double kButtonHeight = 44;
    static constexpr double kButtonMargin = 15;
    static constexpr double kTableBottom = 74;
    static constexpr long kCodeRow = 0;
    static constexpr long kCardRow = 1;
    static constexpr long kTradePasswordRow = 2;
    static constexpr long kLoginPasswordRow = 3;

    static std::shared_ptr<QVSecuritCenterViewController> make() {
        return foundation::Object::create<QVSecuritCenterViewController>();
    }

    std::string className() const override { return kClassName; }

    const std::shared_ptr<ui::TableView>& securitTableView() const { return securitTableView_; }
    const std::shared_ptr<ui::Button>& btnLogout() const { return btnLogout_; }
    // The card of the last answered fetch (none: no card, or the fetch failed).
    const std::optional<MyBankCardInfoModel>& currentBankCard() const { return currentBankCard_; }
    // The last answer of the trade-password query (off until one came).
    bool hasSetTransPSW() const { return hasSetTransPSW_; }
    // Whether the latest trade-password query was answered.
    bool passwordAnswered() const { return passwordAnswered_; }

    void getInitData();
    void showLogotAlert();

    void initUIView() override;
    void viewDidLoad() override;

    long numberOfRowsInSection(ui::TableView&, long) override { return 4; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void fetchCard();
    void askPassword(bool forTap);
    void cardAnswered(bool accepted, const std::optional<MyBankCardInfoModel>& card,
                      const std::optional<std::string>& msg);
    void passwordAnsweredWith(std::uint64_t query, bool forTap, bool accepted, bool hasOne,
                              const std::optional<std::string>& msg);
    void openTradePassword();
    void logoutAnswered(long buttonIndex);
    void logout();
    void push(const std::shared_ptr<ui::ViewController>& screen);
    void reload();

    std::shared_ptr<ui::TableView> securitTableView_;
    std::shared_ptr<ui::Button> btnLogout_;
    std::optional<MyBankCardInfoModel> currentBankCard_;
    bool hasSetTransPSW_ = false;
    bool passwordAnswered_ = false;
    BankCardFetch cardFetch_;
    std::uint64_t passwordQuery_ = 0;
    bool askingForTap_ = false;
    bool loggingOut_ = false;
};

}  // namespace wallet
