#pragma once

namespace ui {
class ViewController;
}

namespace shell {

// What a guest is shown where an action needs an account: the login gate's alert texts and
// the phone sign-in screen. None of the places that use it resumes the interrupted action
// after a sign-in (the sign-in replaces the whole tab bar).
class SignInPrompt {
public:
    SignInPrompt() = delete;

    static constexpr const char* kGateTitle = "您还未登录,是否登录?";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSignInTitle = "登录";
    // The index of kSignInTitle in the gate's alert (the cancel button is 0).
    static constexpr long kSignInIndex = 1;

    // Presents, animated, from `presenter`, a new navigation container whose root is a new phone
    // sign-in screen (ScreenRegistry::kPhoneLogin).
    static void presentPhoneLogin(ui::ViewController& presenter);
};

}  // namespace shell
