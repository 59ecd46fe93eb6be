#pragma once

// QVFindBackDealPSWViewController ("找回交易密码"): a new trade password, proven by an SMS code
// sent to the signed-in user's bound mobile number. Pushed by the trade-password menu.
//
// States: Code -> Password -> Sending -> Success, or back to Password after a failure.
// - Code: a table of two 44-pt FormTableViewCell rows: "您绑定的手机号码：<masked phone>" (15 pt)
//   and the code field (placeholder "输入验证码", number pad) whose right view is the code
//   button "发送验证码". The button (sendVerfyCode) asks "/open/verifyCode" {phone, "type": 4}
//   under the waiting overlay, one request at a time; once the code went out the field's keyboard
//   closes, the button counts 60 s down (disabled, "%zd秒后再获取", then "发送验证码" on the theme
//   colour again), "验证码已发送至您的手机" is toasted and the button turns grey. A refusal toasts
//   and counts nothing. "确认" with a code of exactly 4 UTF-16 units hides the table and shows
//   "请输入新交易密码" over the new-password boxes, whose input starts (the code is checked by
//   the server only with the new password); any other length toasts "请输入4位验证码".
// - Password: the sixth digit sends at once; "确认" sends the six digits the boxes hold, or
//   toasts "请输入新交易密码" while they hold fewer.
// - Sending: "/confined/findDealPsw" {phone, code: the field's text, psw} under the overlay.
//   A failure toasts its text and goes back to Password with the digits and the code kept, so
//   "确认" sends them again.
// - Success: the label and the boxes hide, the table shows again without rows: the empty-list
//   view shows "success" and "找回交易密码成功". The closing count-down starts: a 1-s timer fired
//   once at once, each firing titling "确认" "确认(%ds)" with the counter and then going back
//   when the counter is below 1, else lowering it (5, 4, 3, 2, 1, 0: back about 5 s after the
//   success). Asking the empty view for its title only reads. "确认" goes back at once.
//
// The counter is the screen's own: every appearance sets it to 5 and stops a running count (the
// button reads "确认" again; "确认" still goes back); destroying the screen stops it. The count
// goes back only while the screen is on top of its stack. The phone is the stored user record's,
// shown masked (maskedPhone) and sent as stored.
//
// Built in code (ids "findBackDealPSWTableView", "txtVerfyCode", "btnGetVerfyCode",
// "btnConfirm", "lblNotice", "newPSWView" and, on the boxes' input field, "newPSWField").
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "shell/BaseViewController.h"
#include "shell/CountDownButton.h"
#include "ui/Button.h"
#include "ui/EmptyDataSetSource.h"
#include "ui/EmptyDataSetView.h"
#include "ui/Geometry.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextField.h"
#include "widgets/CorePasswordView.h"

namespace foundation {
class Timer;
}

namespace wallet {

class QVFindBackDealPSWViewController : public shell::BaseViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::EmptyDataSetSource {
    QV_VIEW_CLASS(QVFindBackDealPSWViewController, shell::BaseViewController)

public:
    enum class State { Code, Password, Sending, Success };

    static constexpr const char* kClassName = "QVFindBackDealPSWViewController";
    static constexpr const char* kTitle = "找回交易密码";
    static constexpr const char* kPhoneRowFormat = "您绑定的手机号码：%@";
    static constexpr const char* kCodePlaceholder = "输入验证码";
    static constexpr const char* kSendCodeTitle = "发送验证码";
    static constexpr const char* kCodeSentText = "验证码已发送至您的手机";
    static constexpr const char* kConfirmTitle = "确认";
    static constexpr const char* kNoticeText = "请输入新交易密码";
    static constexpr const char* kWrongCodeLength = "请输入4位验证码";
    static constexpr const char* kSuccessImage = "success";
    static constexpr const char* kSuccessTitle = "找回交易密码成功";
    static constexpr std::size_t kCodeLength = 4;
    static constexpr std::uint64_t kCodeCountDownSeconds = 60;
    static constexpr long kClosingCount = 5;
    static constexpr double kRowHeight = 44;
    static constexpr double kPhoneFontSize = 15;
    static constexpr double kTableBottom = 60;
    static constexpr double kButtonMargin = 15;
    static constexpr double kButtonHeight = 44;
    static constexpr double kButtonCornerRadius = 5;
    static constexpr ui::Size kCodeButtonSize{100, 30};
    static constexpr double kCodeButtonFontSize = 13;
    static constexpr double kCodeFieldLeft = 15;
    static constexpr double kNoticeTop = 20;
    static constexpr long kPhoneRow = 0;
    static constexpr long kCodeRow = 1;

    static std::shared_ptr<QVFindBackDealPSWViewController> make() {
        return foundation::Object::create<QVFindBackDealPSWViewController>();
    }

    // The phone as the row shows it: from 7 characters (UTF-16 units) on, the 4th to the 7th
    // become "****"; a shorter one has every character from the 4th on replaced by "*"; a
    // missing one is empty.
    static std::string maskedPhone(const std::optional<std::string>& phone);
    // "确认(<n>s)".
    static std::string countTitle(long counter);

    std::string className() const override { return kClassName; }

    State state() const { return state_; }
    // The code step is passed (the password step, or sending).
    bool shouldSendPSWToServer() const { return state_ == State::Password || state_ == State::Sending; }
    // The password was found back.
    bool shouldBack() const { return state_ == State::Success; }
    // The closing count-down's counter.
    long counter() const { return counter_; }

    const std::shared_ptr<ui::TableView>& findBackDealPSWTableView() const { return table_; }
    const std::shared_ptr<ui::EmptyDataSetView>& emptyDataSetView() const { return emptyView_; }
    const std::shared_ptr<ui::TextField>& txtVerfyCode() const { return txtVerfyCode_; }
    const std::shared_ptr<widgets::CountDownButton>& btnGetVerfyCode() const { return btnGetVerfyCode_; }
    const std::shared_ptr<ui::Button>& btnConfirm() const { return btnConfirm_; }
    const std::shared_ptr<ui::Label>& lblNotice() const { return lblNotice_; }
    const std::shared_ptr<widgets::CorePasswordView>& newPSWView() const { return newPSWView_; }
    const std::string& dealPSW() const { return dealPSW_; }
    // The closing count-down's timer while it runs (null otherwise).
    const std::shared_ptr<foundation::Timer>& timer() const { return timer_; }

    // The code button.
    void sendVerfyCode();
    // "确认", by state.
    void confirmVerfyCode();
    // Sends the phone, the code and dealPSW().
    void resetDealPSW();
    // Starts the closing count-down from the counter: a firing now, then one a second.
    void enterCountDown();

    void initUIView() override;
    void viewWillAppear(bool animated) override;

    // Table
    long numberOfRowsInSection(ui::TableView&, long) override { return state_ == State::Success ? 0 : 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }

    // The success view.
    std::optional<ui::AttributedString> titleForEmptyDataSet(ui::ScrollView&) override;
    std::shared_ptr<ui::Image> imageForEmptyDataSet(ui::ScrollView&) override;

protected:
    void teardown() override;

private:
    void buildCodeField();
    void codeSent(const api::Task&, bool);
    void codeFailed(const std::optional<std::string>& msg);
    void passwordTyped(const std::string& digits);
    void foundBack(const api::Task&, bool);
    void findFailed(const std::optional<std::string>& msg);
    void countDownFired();
    void stopCountDown();
    void leave();
    bool isOnTop() const;
    static std::optional<std::string> storedPhone();

    State state_ = State::Code;
    long counter_ = kClosingCount;
    bool sendingCode_ = false;
    std::string dealPSW_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::EmptyDataSetView> emptyView_;
    std::shared_ptr<ui::TextField> txtVerfyCode_;
    std::shared_ptr<widgets::CountDownButton> btnGetVerfyCode_;
    std::shared_ptr<ui::Button> btnConfirm_;
    std::shared_ptr<ui::Label> lblNotice_;
    std::shared_ptr<widgets::CorePasswordView> newPSWView_;
    std::shared_ptr<foundation::Timer> timer_;
};

}  // namespace wallet
