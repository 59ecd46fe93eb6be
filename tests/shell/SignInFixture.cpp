/*
 * Builds the sign-in fixture on top of the tab bar fixture. SetUp puts the real phone sign-in
 * behind the screen registry and recording placeholders behind the account forms, rebuilds the IM
 * client and social kit, and launches an AppDelegate on the test window. Tests then show the
 * landing screen, stub server replies from the shipped fixture set, and tap views; each tap
 * settles the loop afterwards. TearDown empties the window and finishes pending UI work before it
 * drops the delegate and the shared services, and it calls the base teardown last.
 */
#include "SignInFixture.h"

#include <gtest/gtest.h>

#include "api/QVAPPSingleton.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "shell/MissingScreen.h"
#include "shell/NRBTabBarController.h"
#include "shell/PhoneLoginController.h"
#include "shell/RootViewController.h"
#include "shell/ScreenRegistry.h"
#include "social/SocialKeys.h"
#include "social/SocialKit.h"
#include "support/FixtureSet.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Application.h"
#include "ui/BlockAlertView.h"
#include "ui/LoadingHud.h"
#include "ui/ToastView.h"
#include "ui/Window.h"

namespace signintest {

using shell::AccountFormSeam;

void SignInTest::SetUp() {
    TabBarTest::SetUp();
    // Replaces the recording factory that the base SetUp registered for kPhoneLogin, so sign-in
    // opens the real controller.
    shell::ScreenRegistry::setFactory(shell::ScreenRegistry::kPhoneLogin,
                                      [] { return shell::PhoneLoginController::make(); });
    // The lambdas copy the shared pointers, so the record vectors stay alive as long as any
    // registered factory holds them.
    AccountFormSeam::setRegisterFactory([made = formsMade_] {
        made->push_back(AccountFormSeam::kRegister);
        return shell::MissingScreen::make(AccountFormSeam::kRegister);
    });
    // A binding records both the "binding" marker and the identity it got, yet shows the same
    // placeholder as the register form.
    AccountFormSeam::setBindingFactory(
        [made = formsMade_, bindings = bindings_](const auto& identity) {
            made->push_back("binding");
            bindings->push_back(identity);
            return shell::MissingScreen::make(AccountFormSeam::kRegister);
        });
    AccountFormSeam::setResetLoginFactory([made = formsMade_] {
        made->push_back(AccountFormSeam::kResetLogin);
        return shell::MissingScreen::make(AccountFormSeam::kResetLogin);
    });

    im::ImClient::resetShared(nullptr, dataDir.path());
    social::SocialKit::resetShared();
    social::SocialKit::shared().setup(social::SocialKeys::fromSettings());

    // Made after the IM client and social kit are rebuilt, so the launched delegate finds the
    // fresh ones. This launch replaces the delegate that the base SetUp launched.
    delegate_ = shell::AppDelegate::make();
    delegate_->setWindow(appWindow());
    ui::Application::shared().launch(delegate_);
}

void SignInTest::TearDown() {
    // Screens are released and the root is cleared before alerts and transitions are finished, so
    // nothing still shown outlives the services torn down below.
    releaseScreens();
    appWindow()->setRootViewController(nullptr);
    ui::BlockAlertView::dismissAll();
    qvtest::TransitionDriver::finishAll();
    // Lets deferred work from the dismissals and finished transitions run while the delegate and
    // services still exist.
    runUntilIdle();
    // Detaches the application from the delegate before the delegate is released.
    ui::Application::shared().launch(nullptr);
    delegate_.reset();
    social::SocialKit::resetShared();
    // The user's IM store lives in the test's folder: closed before the folder goes.
    im::ImClient::resetShared(nullptr, dataDir.path());
    // Clears any provider a test installed, so it does not leak into the next test.
    shell::QVAPPSingleton::setImLoginIdentifierProvider({});
    TabBarTest::TearDown();
}

std::shared_ptr<shell::RootViewController> SignInTest::showLanding() {
    auto landing = shell::RootViewController::make();
    appWindow()->setRootViewController(landing);
    settle();
    return landing;
}

qvtest::FixtureServer::Reply SignInTest::fixtureReply(const std::string& path,
                                                      const std::string& variant) const {
    // Loaded once per process and shared by every test. A load failure is reported only in the
    // first test that asks. Later tests get a null set and fail on "no fixture" instead.
    static const auto fixtures = [] {
        std::string error;
        auto set = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir(), &error);
        if (!set) ADD_FAILURE() << "the shipped fixtures do not load: " << error;
        return set;
    }();
    const qvtest::FixtureVariant* found = nullptr;
    if (fixtures) {
        if (const auto* fixture = fixtures->find(path)) found = fixture->variant(variant);
    }
    if (!found) {
        ADD_FAILURE() << "no fixture " << path << " / " << variant;
        // Returns an empty reply after recording the failure, so the test goes on and reports its
        // own expectations.
        return {};
    }
    qvtest::FixturePlaceholders values;
    values.server = server.baseUrl();
    // With kDemoUserId "10001", the ticket placeholder becomes "ticket-10001".
    values.ticket = std::string("ticket-") + kDemoUserId;
    return qvtest::replyOf(*found, values);
}

void SignInTest::serveDemoAccount() {
    for (const char* path : {"/open/phoneLogin", "/open/platformLogin", "/confined/getUserData"}) {
        server.reply(api(path), fixtureReply(path, "demo"));
    }
    // The upload-token path uses the "granted" variant. The three sign-in and user paths use
    // "demo".
    server.reply(api("/confined/getQiniuConf"), fixtureReply("/confined/getQiniuConf", "granted"));
}

std::shared_ptr<shell::NRBTabBarController> SignInTest::rootTabBar() const {
    // Null while the landing screen or any other non-tab-bar controller is the root.
    return std::dynamic_pointer_cast<shell::NRBTabBarController>(appWindow()->rootViewController());
}

std::vector<std::string> SignInTest::imLogins() const {
    std::vector<std::string> identifiers;
    for (const auto& call : im::ImTestControls(im::ImClient::shared()).calls()) {
        // A login call with no arguments is recorded as "", so the list length still equals the
        // number of login calls.
        if (call.op == "login") identifiers.push_back(call.args.empty() ? "" : call.args[0]);
    }
    return identifiers;
}

std::vector<std::string> SignInTest::toastTexts(const std::shared_ptr<ui::View>& view) {
    if (!view) return {};
    return qvtest::WidgetFinder::toastTexts(view);
}

bool SignInTest::overlayShown(const shell::BaseViewController& screen) {
    const auto& hud = screen.hudView();
    // A hud that exists but has been taken out of the view tree counts as not shown.
    return hud && hud->superview();
}

void SignInTest::tap(const std::shared_ptr<ui::View>& view) {
    // An expectation, not an assertion, so a missed tap is reported and settle still runs.
    EXPECT_TRUE(qvtest::TouchDriver::tap(view))
        << "the tap reached " << (view ? view->className() : "nothing");
    settle();
}

}  // namespace signintest
