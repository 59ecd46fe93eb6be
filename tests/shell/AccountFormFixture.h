#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SignInFixture.h"
#include "shell/AccountFormSeam.h"
#include "shell/RegisterController.h"
#include "shell/ResetLoginViewController.h"
#include "shell/WriteInViewController.h"
#include "support/TextInputDriver.h"
#include "support/ViewFinder.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace accountformtest {

// The account forms as the app runs them: the sign-in fixture with the real forms behind
// AccountFormSeam (in place of its recording doubles), the SMS code, registration and reset
// answering as the shipped fixtures do for the demo account (docs/fixtures.md).
class AccountFormTest : public signintest::SignInTest {
protected:
    static constexpr const char* kDemoCode = "1234";

    void SetUp() override {
        SignInTest::SetUp();
        using shell::AccountFormSeam;
        AccountFormSeam::setRegisterFactory([] { return shell::RegisterController::make(); });
        AccountFormSeam::setBindingFactory([](const AccountFormSeam::PlatformIdentity& identity) {
            return shell::RegisterController::makeBinding(identity);
        });
        AccountFormSeam::setResetLoginFactory(
            [] { return shell::ResetLoginViewController::make(); });
    }

    // The shipped replies of the demo account's account-form operations and of its sign-in.
    void serveAccountForms() {
        serveDemoAccount();
        server.reply(api("/open/verifyCode"), fixtureReply("/open/verifyCode", "sent"));
        server.reply(api("/open/phoneRegister"), fixtureReply("/open/phoneRegister", "registered"));
        server.reply(api("/open/resetPsw"), fixtureReply("/open/resetPsw", "reset"));
    }

    // Types `text` into `field` (nothing for an empty text).
    static void type(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        ASSERT_TRUE(field);
        if (!text.empty()) {
            ASSERT_TRUE(qvtest::TextInputDriver::type(field, text));
        }
    }

    static std::shared_ptr<ui::View> find(const std::shared_ptr<ui::ViewController>& screen,
                                          const std::string& id) {
        return qvtest::ViewFinder::byAccessibilityId(screen->view(), id);
    }

    // The shown container's top screen as a T (null when it is something else).
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(navigation()->topViewController());
    }

    // The phone fields of a registration: phone, code, password, invitation code.
    static void fillRegistration(const shell::RegisterController& screen, const std::string& phone,
                                 const std::string& code, const std::string& password,
                                 const std::string& extendCode) {
        type(screen.phoneTextField(), phone);
        type(screen.codeTextField(), code);
        type(screen.PSWTextField(), password);
        type(screen.extendCodeTextField(), extendCode);
    }
};

}  // namespace accountformtest
