#pragma once

// QVSetDealPSWViewController ("设置交易密码"): the user's first six-digit trade password. The
// security centre opens it for a user without one, the card-binding result for a user who
// needs one (both through SetDealPSWSeam, with the block to run once it is set).
//
// Input starts when the user touches the boxes. The sixth digit shows the waiting overlay and
// sends "/confined/resetDealPsw" {"passPwd": "", "psw": the digits}: the current password is the
// empty text, present in the body. Success toasts "设置成功" on the screen, runs the success
// block and pops to the root screen (the toast leaves with this screen). A failure toasts its
// text and keeps the digits: deleting one and typing it again sends again. One request at a
// time. The reply holds the screen weakly; a success that comes while the screen is on its way
// out (no longer on top) still runs the block, and moves no screen.
//
// Built in code: a caption and the six boxes (ids "lblCaption", "dealPSWView" and, on the boxes'
// input field, "dealPSWField"). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "shell/BaseViewController.h"
#include "ui/Label.h"
#include "widgets/CorePasswordView.h"

namespace wallet {

class QVSetDealPSWViewController : public shell::BaseViewController {
    QV_VIEW_CLASS(QVSetDealPSWViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "QVSetDealPSWViewController";
    static constexpr const char* kTitle = "设置交易密码";
    static constexpr const char* kCaption = "请设置6位数字交易密码";
    static constexpr const char* kSuccessText = "设置成功";
    static constexpr double kCaptionTop = 15;

    // `successBlock` (may be empty) runs once the password has been set.
    static std::shared_ptr<QVSetDealPSWViewController> make(std::function<void()> successBlock = {}) {
        auto screen = foundation::Object::create<QVSetDealPSWViewController>();
        screen->setDealPSWSuccessBlock = std::move(successBlock);
        return screen;
    }

    std::string className() const override { return kClassName; }

    std::function<void()> setDealPSWSuccessBlock;

    const std::shared_ptr<ui::Label>& lblCaption() const { return lblCaption_; }
    const std::shared_ptr<widgets::CorePasswordView>& dealPSWView() const { return dealPSWView_; }
    // The digits typed last.
    const std::string& psw() const { return psw_; }
    bool isSending() const { return sending_; }

    // Sends psw() as the first trade password (nothing while a request is out).
    void setDealPSW();

    void initUIView() override;

private:
    void typed(const std::string& digits);
    void setAnswered(const api::Task&, bool);
    void setFailed(const std::optional<std::string>& msg);
    bool isOnTop() const;

    std::shared_ptr<ui::Label> lblCaption_;
    std::shared_ptr<widgets::CorePasswordView> dealPSWView_;
    std::string psw_;
    bool sending_ = false;
};

}  // namespace wallet
