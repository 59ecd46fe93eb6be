#pragma once

// RegisterController: the form for a mobile number, its SMS code, a login password, an
// invitation code and the acceptance of the user agreement. Two modes:
//
// - phone registration (make(), pushed from phone sign-in): the form only collects; "下一步"
//   pushes profile completion (WriteInViewController) with the texts as typed and the
//   acceptance, and that screen checks and sends the registration;
// - phone binding (makeBinding(), presented by the landing screen in its own container after
//   the server did not know a platform user): with a platform user id, gender code and
//   nickname, "确认注册" registers the phone together with the platform's identity (type 2)
//   and runs the binding form of the sign-in completion. Without a nickname (or gender) from
//   the platform it takes the profile-completion path like phone registration, which then
//   registers a plain phone account. The platform's access token is never kept.
//
// The SMS control is a label: a tap asks for a registration code (no overlay). Once sent it
// turns grey, takes no touches and counts down in its own text, one second per tick of a
// default-mode timer (a drag of a list pauses it), from "59秒后再获取" at once to "0秒后再获取";
// at 60 s it reads "发送验证码" on the theme colour and takes touches again. The seconds are
// read back from the label at every tick. While a code request runs, taps send nothing, and a
// countdown never runs twice: two quick taps would leave a timer ticking for ever.
//
// The running countdown's timer holds the screen, so a screen left (or replaced by a completed
// binding) lives until its countdown has ended. The binding registration holds the screen
// until its replies arrive: once the server accepted, the completion always runs.
//
// The view comes from the interface layout "RegisterController" (registerLayout(), done by the
// registration function); its outlets carry their names as accessibility ids.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "shell/AccountFormSeam.h"
#include "shell/BaseViewController.h"
#include "shell/SignInScreen.h"

namespace foundation {
class Timer;
}

namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace ui

namespace shell {

class RegisterController : public SignInScreen<RegisterController> {
    QV_VIEW_CLASS(RegisterController, BaseViewController)

public:
    static constexpr const char* kLayoutName = "RegisterController";
    static constexpr const char* kPhoneTitle = "手机注册";
    static constexpr const char* kBindingTitle = "请绑定手机号";
    static constexpr const char* kNextTitle = "下一步";
    static constexpr const char* kConfirmTitle = "确认注册";
    // The agreement tick, on and off.
    static constexpr const char* kAcceptedImage = "FeedBackSelect";
    static constexpr const char* kNotAcceptedImage = "FeedBackNoSelect";
    // The SMS control's texts.
    static constexpr const char* kSendCodeText = "发送验证码";
    static constexpr const char* kCodeSentText = "发送成功";
    static constexpr const char* kFirstCountdownText = "60秒后再获取";
    static constexpr double kCountdownTick = 1.0;
    // The layout's texts.
    static constexpr const char* kPhonePlaceholder = "请输入手机号";
    static constexpr const char* kCodePlaceholder = "请输入验证码";
    static constexpr const char* kPasswordPlaceholder = "请设置8~16位数字字母密码";
    static constexpr const char* kExtendCodePlaceholder = "邀请码（选填）";
    static constexpr const char* kAgreementText = "我已阅读并同意《用户协议》";
    static constexpr double kCornerRadius = 5;

    // Phone registration.
    static std::shared_ptr<RegisterController> make();
    // Phone binding with what the platform told about the user (its access token is dropped).
    static std::shared_ptr<RegisterController> makeBinding(
        const AccountFormSeam::PlatformIdentity& identity);
    RegisterController();

    // Registers the interface layout "RegisterController" (the registration function does).
    static void registerLayout();

    // --- the layout's outlets (null until the view has loaded)
    std::shared_ptr<ui::TextField> phoneTextField() const;
    std::shared_ptr<ui::TextField> codeTextField() const;
    std::shared_ptr<ui::TextField> PSWTextField() const;
    std::shared_ptr<ui::TextField> extendCodeTextField() const;
    std::shared_ptr<ui::ImageView> hiddenPSWImageView() const;
    std::shared_ptr<ui::Label> sendCodeLabel() const;
    std::shared_ptr<ui::ImageView> agreeImageView() const;
    std::shared_ptr<ui::Label> protocolLabel() const;
    std::shared_ptr<ui::Button> nextButton() const;

    // --- state
    // Binding mode: made with a platform user id (a non-empty one).
    bool isBinding() const;
    // The agreement is accepted (true once the screen is built).
    bool accept() const { return accept_; }
    // The running countdown's timer: null before the first countdown and once it has ended
    // (the timer itself is invalidated then).
    const std::shared_ptr<foundation::Timer>& timer() const { return timer_; }
    // What the platform told (binding mode; none in phone mode).
    const std::optional<std::string>& openId() const { return openId_; }
    const std::optional<std::string>& type() const { return type_; }
    const std::optional<std::string>& userName() const { return userName_; }
    const std::optional<std::string>& gender() const { return gender_; }
    const std::optional<std::string>& iconUrl() const { return iconUrl_; }

    // --- actions
    // The eye icon's tap.
    void hiddenPSWShow();
    // The tick's and the agreement line's tap: flips the acceptance, read from the image the
    // tick shows.
    void agreementProtocol();
    // The SMS control's tap: asks for a registration code.
    void sendCode();
    // One tick of the countdown.
    void countDownAction();
    // The next button: the binding registration, or profile completion pushed.
    void nextAction();
    // The binding registration.
    void userPhoneRegister();
    // The IM login of the sign-in completion, binding form.
    void loginTXIM();

    // Title, acceptance, the taps, the corners, the binding button's title.
    void initUIView() override;

protected:
    // Stops a running countdown.
    void teardown() override;

private:
    void codeSent(bool done);
    void codeRefused(const std::optional<std::string>& message);
    void startCountdown();

    bool accept_ = true;
    bool codeRequestRunning_ = false;
    std::shared_ptr<foundation::Timer> timer_;
    std::optional<std::string> openId_;
    std::optional<std::string> type_;
    std::optional<std::string> userName_;
    std::optional<std::string> gender_;
    std::optional<std::string> iconUrl_;
};

}  // namespace shell
