#pragma once

// QVResetDealPSWViewController ("重置交易密码"): a new trade password in place of the current one,
// pushed by the trade-password menu.
//
// Steps: Current -> New -> Sending -> Done (popped), or back to New after a failure.
// - Current: "请输入当前密码，以校验身份" over the current-password boxes (250 x 50, centred, 75 pt
//   from the top), whose input starts as soon as the screen is on screen. The sixth digit keeps
//   them as oldPSW, hides those boxes, changes the caption to "请输入新密码" and slides the
//   new-password boxes (waiting beyond the screen's right edge) into their place in 1.0 s; their
//   input starts when the slide ends. Nothing is asked of the server here and no success is
//   shown: the current password is checked only when the new one is sent.
// - New: the sixth digit keeps them as thenewPSW and sends "/confined/resetDealPsw"
//   {"passPwd": oldPSW, "psw": thenewPSW} under the waiting overlay, one request at a time.
// - Success toasts "重置成功" on the window (it outlives the screen) and pops this screen.
//   A failure toasts its text and clears only the new boxes: the retry sends the same current
//   password (a wrong one is corrected by leaving and opening the screen again).
// The reply holds the screen weakly and moves it only while it is on top.
//
// Built in code (ids "lblTitle", "oldPSWView", "thenewPSWView", and on the boxes' input fields
// "oldPSWField", "thenewPSWField"). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "shell/BaseViewController.h"
#include "ui/Label.h"
#include "widgets/CorePasswordView.h"

namespace wallet {

class QVResetDealPSWViewController : public shell::BaseViewController {
    QV_VIEW_CLASS(QVResetDealPSWViewController, shell::BaseViewController)

public:
    enum class Step { Current, New, Sending, Done };

    static constexpr const char* kClassName = "QVResetDealPSWViewController";
    static constexpr const char* kTitle = "重置交易密码";
    static constexpr const char* kCurrentPrompt = "请输入当前密码，以校验身份";
    static constexpr const char* kNewPrompt = "请输入新密码";
    static constexpr const char* kSuccessText = "重置成功";
    static constexpr double kLabelTop = 15;
    static constexpr double kSlideDuration = 1.0;

    static std::shared_ptr<QVResetDealPSWViewController> make() {
        return foundation::Object::create<QVResetDealPSWViewController>();
    }

    std::string className() const override { return kClassName; }

    Step step() const { return step_; }
    const std::shared_ptr<ui::Label>& lblTitle() const { return lblTitle_; }
    const std::shared_ptr<widgets::CorePasswordView>& oldPSWView() const { return oldPSWView_; }
    const std::shared_ptr<widgets::CorePasswordView>& thenewPSWView() const { return thenewPSWView_; }
    const std::string& oldPSW() const { return oldPSW_; }
    const std::string& thenewPSW() const { return thenewPSW_; }

    // Sends oldPSW() and thenewPSW() (only in the new-password step).
    void resetDealPSW();

    void initUIView() override;
    void viewDidAppear(bool animated) override;

private:
    void oldTyped(const std::string& digits);
    void newTyped(const std::string& digits);
    void slid(bool finished);
    void resetAnswered(const api::Task&, bool);
    void resetFailed(const std::optional<std::string>& msg);
    bool isOnTop() const;

    Step step_ = Step::Current;
    std::shared_ptr<ui::Label> lblTitle_;
    std::shared_ptr<widgets::CorePasswordView> oldPSWView_;
    std::shared_ptr<widgets::CorePasswordView> thenewPSWView_;
    std::string oldPSW_;
    std::string thenewPSW_;
};

}  // namespace wallet
