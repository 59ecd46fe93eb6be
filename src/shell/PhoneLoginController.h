#pragma once

// PhoneLoginController: sign-in with a mobile number and the login password. Every place that
// needs an account opens it, always presented as the root of a new BaseNavigationViewController
// (the back arrow dismisses that container): the landing screen, the login gate, a guest's
// Mine tab and the publish menu's pictures (ScreenRegistry::kPhoneLogin).
//
// Sign-in: the waiting overlay, the checks and "/open/phoneLogin" (UserAccountViewModel), then
// the phone sign-in form of the sign-in completion, which ends with a new main tab bar as root
// (releasing this screen and whatever presented it) or with a failure toast here. A failure
// before the server accepted hides the overlay, ends editing and shows its message. The
// replies hold the screen until they arrive: a sign-in the server accepted always completes.
//
// From here the user reaches registration and the password reset (AccountFormSeam, pushed on
// this screen's container). The eye icon shows or hides the password.
//
// The view comes from the interface layout "PhoneLoginController" (registerLayout(), done by
// the registration function); its outlets carry their names as accessibility ids.
//
// Main thread only.

#include <memory>

#include "shell/BaseViewController.h"
#include "shell/SignInLayout.h"
#include "shell/SignInScreen.h"

namespace ui {
class ImageView;
class TextField;
}  // namespace ui

namespace shell {

class PhoneLoginController : public SignInScreen<PhoneLoginController> {
    QV_VIEW_CLASS(PhoneLoginController, BaseViewController)

public:
    static constexpr const char* kLayoutName = "PhoneLoginController";
    static constexpr const char* kTitle = "登录";
    // The eye icon while the password shows / while it is hidden.
    static constexpr const char* kShowPswIcon = SignInLayout::kShowPswIcon;
    static constexpr const char* kHidePswIcon = SignInLayout::kHidePswIcon;
    // The texts of the layout.
    static constexpr const char* kPhonePlaceholder = "请输入手机号";
    static constexpr const char* kPasswordPlaceholder = "请输入密码";
    static constexpr const char* kSignInTitle = "登录";
    static constexpr const char* kForgotTitle = "忘记密码?";
    static constexpr const char* kRegisterTitle = "注册账号";

    static std::shared_ptr<PhoneLoginController> make() {
        return foundation::Object::create<PhoneLoginController>();
    }
    PhoneLoginController();

    // Registers the interface layout "PhoneLoginController" (the registration function does).
    static void registerLayout();

    // --- the layout's outlets (null until the view has loaded)
    std::shared_ptr<ui::TextField> phoneTextField() const;
    std::shared_ptr<ui::TextField> PSDTextField() const;
    std::shared_ptr<ui::ImageView> hiddenPSWImageView() const;

    // --- actions
    // The sign-in.
    void loginAction();
    // Pushes the login password reset.
    void forgetPSWAction();
    // Pushes the registration in phone-registration mode.
    void registerLogin();
    // The social sign-ins belong to the landing screen: these do nothing.
    void QQLogin() {}
    void weixinLogin() {}
    void weiboLogin() {}
    // The eye icon's tap: the icon shows the coming state, then the field switches.
    void hiddenPSWShow();
    // The IM login of the sign-in completion, phone sign-in form.
    void loginTXIM();

    // Title "登录" and the eye icon's tap.
    void initUIView() override;

private:
    void push(const std::shared_ptr<ui::ViewController>& screen);
};

}  // namespace shell
