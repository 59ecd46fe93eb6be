#pragma once

// ResetLoginViewController ("重置登录密码"): a new login password for a mobile number, proven by
// an SMS code. Phone sign-in pushes it for a forgotten password, the security centre for its
// login-password row (both through AccountFormSeam). It neither signs anyone in nor touches an
// existing session.
//
// The code button (a CountDownButton) asks for a reset code under the waiting overlay; once the
// code went out it turns light grey and counts 60 seconds down in its title, disabled, so a tap
// while it counts sends nothing. The reset runs the checks of UserAccountViewModel and
// "/open/resetPsw" under the overlay with the view's touches off; success shows "重置密码成功" on
// the window (it outlives the screen) and pops the screen; a failure leaves the form filled and
// usable. The replies hold the screen until they arrive.
//
// The view comes from the interface layout "ResetLoginViewController" (registerLayout(), done
// by the registration function); its outlets carry their names as accessibility ids.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "shell/BaseViewController.h"
#include "shell/SignInScreen.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace ui

namespace widgets {
class CountDownButton;
}

namespace shell {

class ResetLoginViewController : public SignInScreen<ResetLoginViewController> {
    QV_VIEW_CLASS(ResetLoginViewController, BaseViewController)

public:
    static constexpr const char* kLayoutName = "ResetLoginViewController";
    static constexpr const char* kTitle = "重置登录密码";
    static constexpr const char* kCodeSentText = "发送成功";
    static constexpr const char* kResetText = "重置密码成功";
    static constexpr std::uint64_t kCountdownSeconds = 60;
    static constexpr double kCornerRadius = 5;
    // The layout's texts.
    static constexpr const char* kPhonePlaceholder = "请输入手机号";
    static constexpr const char* kCodePlaceholder = "请输入验证码";
    static constexpr const char* kPasswordPlaceholder = "请设置8~16位数字字母新密码";
    static constexpr const char* kSendCodeTitle = "发送验证码";
    static constexpr const char* kHintText = "验证码将以短信发送至该手机号";
    static constexpr const char* kEnterTitle = "确认重置";

    static std::shared_ptr<ResetLoginViewController> make();
    ResetLoginViewController();

    // Registers the interface layout "ResetLoginViewController" (the registration function
    // does).
    static void registerLayout();

    // --- the layout's outlets (null until the view has loaded)
    std::shared_ptr<ui::TextField> phoneTextField() const;
    std::shared_ptr<ui::TextField> codeTextField() const;
    std::shared_ptr<ui::TextField> resetPSWTextField() const;
    std::shared_ptr<ui::ImageView> hiddenPSWImageView() const;
    std::shared_ptr<widgets::CountDownButton> btnSendVerfyCode() const;
    std::shared_ptr<ui::Button> enterButton() const;
    std::shared_ptr<ui::Label> sendCodeLabel() const;

    // --- actions
    // The eye icon's tap.
    void hiddenPSWShow();
    // The code button: asks for a reset code.
    void sendCode();
    // The enter button: sends the reset.
    void enterButtonAction();

    // Title, the eye icon's tap, the code button's action, the corners.
    void initUIView() override;
};

}  // namespace shell
