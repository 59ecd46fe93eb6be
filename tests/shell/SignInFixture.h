#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TabBarFixture.h"
#include "shell/AccountFormSeam.h"
#include "shell/AppDelegate.h"
#include "shell/BaseViewController.h"
#include "support/FixtureServer.h"

namespace shell {
class NRBTabBarController;
class PhoneLoginController;
class RootViewController;
}  // namespace shell

namespace ui {
class ToastView;
}

namespace signintest {

// The demo account of the shipped fixtures (tests/fixtures, docs/fixtures.md).
inline constexpr const char* kDemoPhone = "13800138000";
inline constexpr const char* kDemoPassword = "demo1234";
inline constexpr const char* kDemoUserId = "10001";
inline constexpr const char* kDemoImIdentifier = "quenvox_10001";

// The sign-in screens as the app runs them: the tab bar's fixture (the app's registrations, the
// 44 x 44 touch area, recording doubles for the tab roots) with the real phone sign-in behind
// the screen registry, an AppDelegate launched as the application's delegate with the test's
// window as its window, a fresh IM client and service (recording), a fresh social kit set up
// with the default keys, and recording doubles behind the account forms (each made form's name
// in formsMade(), each binding's values in bindings()).
class SignInTest : public tabbartest::TabBarTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new landing screen as the window's root, shown and settled.
    std::shared_ptr<shell::RootViewController> showLanding();

    // Standing replies of the demo account's path through sign-in, from the shipped fixtures:
    // phone and platform sign-in, the user record, the upload token.
    void serveDemoAccount();
    // The shipped fixture's reply `variant` for an operation path, placeholders filled.
    qvtest::FixtureServer::Reply fixtureReply(const std::string& path,
                                              const std::string& variant) const;

    // The window's root when it is a main tab bar, else null.
    std::shared_ptr<shell::NRBTabBarController> rootTabBar() const;
    // The identifiers the IM client was asked to log in with, in order.
    std::vector<std::string> imLogins() const;
    // Texts of the toasts on the window itself and on a view.
    static std::vector<std::string> toastTexts(const std::shared_ptr<ui::View>& view);
    // Whether the screen's waiting overlay shows.
    static bool overlayShown(const shell::BaseViewController& screen);
    // Taps the middle of a view through hit testing, then finishes what it started.
    void tap(const std::shared_ptr<ui::View>& view);

    const std::vector<std::string>& formsMade() const { return *formsMade_; }
    const std::vector<shell::AccountFormSeam::PlatformIdentity>& bindings() const {
        return *bindings_;
    }

    std::shared_ptr<shell::AppDelegate> delegate_;

private:
    std::shared_ptr<std::vector<std::string>> formsMade_ =
        std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<shell::AccountFormSeam::PlatformIdentity>> bindings_ =
        std::make_shared<std::vector<shell::AccountFormSeam::PlatformIdentity>>();
};

}  // namespace signintest
