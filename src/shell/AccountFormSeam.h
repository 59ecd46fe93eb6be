#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace shell {

// Where the sign-in screens get the account forms without linking them: the registration
// screen (phone registration, and phone binding after a platform sign-in the server did not
// know) and the login password reset. The account forms fill these in the registration
// function (AppRegistration); the sign-in screens ask through them.
//
// Unfilled (or a factory answering null), each gives a MissingScreen named after the form
// ("RegisterController", "ResetLoginViewController"), so the app runs and a script still finds
// where it went. Main thread only.
class AccountFormSeam {
public:
    static constexpr const char* kRegister = "RegisterController";
    static constexpr const char* kResetLogin = "ResetLoginViewController";

    // What a platform told about the user, handed to phone binding.
    struct PlatformIdentity {
        std::optional<std::string> platformId;   // the user's id on the platform
        std::optional<std::string> accessToken;  // none: the social kit keeps tokens to itself
        std::optional<std::string> type;         // "1" QQ, "2" Weibo, "3" WeChat
        std::optional<std::string> gender;       // "1" male, "0" otherwise
        std::optional<std::string> iconUrl;      // the platform avatar's address
        std::optional<std::string> name;         // the platform nickname

        bool operator==(const PlatformIdentity&) const = default;
    };

    using Factory = std::function<std::shared_ptr<ui::ViewController>()>;
    using BindingFactory =
        std::function<std::shared_ptr<ui::ViewController>(const PlatformIdentity&)>;

    // The registration screen in phone-registration mode.
    static void setRegisterFactory(Factory factory);
    // The registration screen in binding mode.
    static void setBindingFactory(BindingFactory factory);
    // The login password reset screen.
    static void setResetLoginFactory(Factory factory);
    // Tests: every factory back to unfilled.
    static void reset();

    static std::shared_ptr<ui::ViewController> makeRegister();
    static std::shared_ptr<ui::ViewController> makeBinding(const PlatformIdentity& identity);
    static std::shared_ptr<ui::ViewController> makeResetLogin();
};

}  // namespace shell
