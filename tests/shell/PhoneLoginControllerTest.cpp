// Phone sign-in: failures before the server accepted, the eye icon, the pushes to the account
// forms, a sign-in from the login gate over a guest's tab bar, repeated sign-ins and logouts,
// and how the screen looks.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "api/QVAPPSingleton.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Timer.h"
#include "im/LocalImService.h"
#include "shell/BaseNavigationViewController.h"
#include "shell/NRBTabBarController.h"
#include "shell/NRBTabBarControllerConfig.h"
#include "shell/PhoneLoginController.h"
#include "shell/RootViewController.h"
#include "shell/ScreenRegistry.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/TextInputDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewDump.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using qvtest::TextInputDriver;
using shell::PhoneLoginController;
using signintest::kDemoPassword;
using signintest::kDemoPhone;

// Fixture for the phone sign-in screen, built on SignInTest, with helpers that fill the form, find
// views by accessibility id and reach a presented sign-in.
class PhoneLoginControllerTest : public signintest::SignInTest {
protected:
    // Types each non-empty value into its field through TextInputDriver. An empty string leaves
    // that field untouched, which is how a case leaves out its password. An ASSERT here only
    // returns from this helper, so the calling test carries on after a failed type.
    void fill(const std::shared_ptr<PhoneLoginController>& screen, const std::string& phone,
              const std::string& password) {
        if (!phone.empty()) {
            ASSERT_TRUE(TextInputDriver::type(screen->phoneTextField(), phone));
        }
        if (!password.empty()) {
            ASSERT_TRUE(TextInputDriver::type(screen->PSDTextField(), password));
        }
    }
    // Looks a view up by accessibility id under the screen's root view. Callers ASSERT on the
    // result where a missing view would make later lines meaningless.
    std::shared_ptr<ui::View> find(const std::shared_ptr<PhoneLoginController>& screen,
                                   const std::string& id) {
        return qvtest::ViewFinder::byAccessibilityId(screen->view(), id);
    }
    // The phone sign-in presented from `presenter` in its own container (null otherwise).
    static std::shared_ptr<PhoneLoginController> presentedSignIn(
        const ui::ViewController& presenter) {
        // Null unless the presenter shows a BaseNavigationViewController holding exactly one
        // controller, and that controller is a PhoneLoginController. Callers ASSERT_TRUE on the
        // result.
        auto nav = std::dynamic_pointer_cast<shell::BaseNavigationViewController>(
            presenter.presentedViewController());
        if (!nav || nav->viewControllers().size() != 1) return nullptr;
        return std::dynamic_pointer_cast<PhoneLoginController>(nav->viewControllers().front());
    }
};

// One "wrongPassword" reply for /open/phoneLogin serves every case. Only the last case gets past
// the local checks and reaches the server.
TEST_F(PhoneLoginControllerTest, FailuresBeforeTheServerAcceptedHideTheOverlayAndShowTheirMessage) {
    server.reply(api("/open/phoneLogin"), fixtureReply("/open/phoneLogin", "wrongPassword"));
    struct Case {
        std::string what;
        std::string phone;
        std::string password;
        std::string toast;
        std::size_t requests;
    };
    // The requests column is how many requests reach the server. The first two cases are refused
    // on the device: an empty password, and a ten-digit number.
    const std::vector<Case> cases = {
        {"empty password", kDemoPhone, "", "密码不能为空", 0},
        {"short number", "1380013800", kDemoPassword, "手机号不合法", 0},
        {"wrong password", kDemoPhone, "wrong1234", "手机号或密码错误", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lets the previous case's toast run out, so toastTexts sees only this case's message.
        advance(shell::BaseViewController::kToastDuration);
        // Resets the request log, so requestCount below counts this case alone.
        server.clearRequests();
        auto screen = show(PhoneLoginController::make());
        fill(screen, c.phone, c.password);
        // Needed so the check below that editing ended means something: one field must hold focus
        // before the action.
        ASSERT_TRUE(screen->phoneTextField()->isFirstResponder() ||
                    screen->PSDTextField()->isFirstResponder());

        // Called directly rather than tapped, so the next line sees the overlay before any reply
        // can hide it.
        screen->loginAction();
        EXPECT_TRUE(overlayShown(*screen)) << "shown when the action starts";
        // For the local refusals this waits for zero replies. The overlay must still be gone and
        // the toast shown afterwards.
        ASSERT_TRUE(awaitReplies(c.requests));
        EXPECT_FALSE(overlayShown(*screen));
        EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{c.toast});
        EXPECT_EQ(server.requestCount(), c.requests);
        EXPECT_FALSE(screen->phoneTextField()->isFirstResponder() ||
                     screen->PSDTextField()->isFirstResponder())
            << "editing ended";
        // The typed number survives the failure, so the user can fix only the password and try
        // again.
        EXPECT_EQ(screen->phoneTextField()->text(), c.phone)
            << "what was typed stays for another try";
        EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
    }
}

// The password field starts secure and the eye shows "hidePswIcon". Each tap flips both.
TEST_F(PhoneLoginControllerTest, TheEyeIconShowsAndHidesThePassword) {
    auto screen = show(PhoneLoginController::make());
    EXPECT_EQ(screen->navigationItem()->title(), "登录");
    const auto& field = screen->PSDTextField();
    const auto& eye = screen->hiddenPSWImageView();
    ASSERT_TRUE(field && eye);
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(eye->image()->name(), "hidePswIcon");
    // Two taps walk the field through both states: first visible with "showPswIcon", then secure
    // again with "hidePswIcon".
    for (auto [secure, icon] : {std::pair{false, "showPswIcon"}, std::pair{true, "hidePswIcon"}}) {
        tap(eye);
        EXPECT_EQ(field->isSecureTextEntry(), secure);
        EXPECT_EQ(eye->image()->name(), icon);
    }
}

// formsMade accumulates over the whole test, so the second expectation lists both forms in the
// order they were made.
TEST_F(PhoneLoginControllerTest,
       RegistrationAndThePasswordResetArePushedAndTheSocialActionsDoNothing) {
    auto screen = show(PhoneLoginController::make());
    tap(find(screen, "registerButton"));
    EXPECT_EQ(formsMade(), std::vector<std::string>{"RegisterController"});
    EXPECT_TRUE(navigation()->topViewController()->isKindOfClassNamed("RegisterController"));
    // Popped without animation and settled, so the next tap starts with the sign-in on top again.
    navigation()->popViewController(false);
    settle();
    tap(find(screen, "forgetPSWButton"));
    EXPECT_EQ(formsMade(),
              (std::vector<std::string>{"RegisterController", "ResetLoginViewController"}));
    EXPECT_TRUE(navigation()->topViewController()->isKindOfClassNamed("ResetLoginViewController"));
    navigation()->popViewController(false);
    settle();

    // The social actions are registered under selector-style names ending in a colon.
    for (const char* action : {"QQLogin:", "weixinLogin:", "weiboLogin:"}) {
        EXPECT_TRUE(screen->hasAction(action)) << action;
    }
    // Calling each one must leave the sign-in on top, present nothing and send no request.
    screen->QQLogin();
    screen->weixinLogin();
    screen->weiboLogin();
    settle();
    EXPECT_EQ(navigation()->topViewController(), screen);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(server.requestCount(), 0u);
}

// A guest tab bar is made the root and a gated action is requested from its first tab's screen.
// The closure counts how often that action runs.
TEST_F(PhoneLoginControllerTest,
       FromTheLoginGateANewTabBarReplacesTheGuestsAndTheGatedActionNeverRuns) {
    serveDemoAccount();
    auto guestTabs = shell::NRBTabBarControllerConfig::make()->tabBarController();
    appWindow()->setRootViewController(guestTabs);
    settle();
    auto nav =
        std::dynamic_pointer_cast<ui::NavigationController>(guestTabs->selectedViewController());
    auto gatedScreen =
        std::dynamic_pointer_cast<shell::BaseViewController>(nav->viewControllers().front());
    ASSERT_TRUE(gatedScreen);
    int gatedRuns = 0;
    gatedScreen->showLoginViewController([&gatedRuns] { ++gatedRuns; });
    // The alert's button at index 1 leads to the presented sign-in, as the following lines check.
    ASSERT_TRUE(qvtest::WidgetFinder::tapAlertButton(1));
    settle();
    auto signIn = presentedSignIn(*guestTabs);
    ASSERT_TRUE(signIn);
    fill(signIn, kDemoPhone, kDemoPassword);
    tap(find(signIn, "loginButton"));
    // The sign-in waits for three replies from the demo account's server before the root is
    // inspected.
    ASSERT_TRUE(awaitReplies(3));
    settle();

    // A signed-in tab bar must replace the guest one as the window's root, not reuse it.
    auto newTabs = rootTabBar();
    ASSERT_TRUE(newTabs);
    EXPECT_NE(newTabs, guestTabs);
    // Weak references to the old root and to the sign-in's container. The test then drops every
    // strong reference it holds and settles, so expiry shows that nothing else keeps them alive.
    std::weak_ptr<ui::ViewController> oldRoot = guestTabs;
    std::weak_ptr<ui::ViewController> container = signIn->navigationController();
    guestTabs.reset();
    nav.reset();
    gatedScreen.reset();
    signIn.reset();
    settle();
    EXPECT_TRUE(oldRoot.expired());
    EXPECT_TRUE(container.expired()) << "the sign-in container dies with the old root";
    // The gated closure must not run after the sign-in replaces the root.
    EXPECT_EQ(gatedRuns, 0);
    EXPECT_EQ(windowToastTexts(), std::vector<std::string>{"登录成功"});
    EXPECT_EQ(imLogins(), std::vector<std::string>{signintest::kDemoImIdentifier});
}

TEST_F(PhoneLoginControllerTest, TheDebugLogOfASignInHoldsNoPhoneNumber) {
    // The sign-in body carries the typed number and the user record the bound one (the demo
    // account's are the same). The body goes to the debug log with the number masked; the
    // record's reply is logged as an excerpt, which may end before its phone, and wherever the
    // key shows its value is masked.
    serveDemoAccount();
    // The landing screen's loginButton presents the phone sign-in in its own container, which
    // presentedSignIn unwraps.
    auto landing = showLanding();
    tap(qvtest::ViewFinder::byAccessibilityId(landing->view(), "loginButton"));
    auto signIn = presentedSignIn(*landing);
    ASSERT_TRUE(signIn);
    fill(signIn, kDemoPhone, kDemoPassword);
    // Cleared after typing and before the tap, so only lines logged by the sign-in itself are
    // checked.
    clearLog();
    tap(find(signIn, "loginButton"));
    ASSERT_TRUE(awaitReplies(3));
    settle();
    ASSERT_TRUE(rootTabBar());

    // No line may contain the raw number. A line holding the phone key counts only if its value is
    // "***"; any other phone value fails. At least one masked line must appear, proving the body
    // was logged.
    std::size_t masked = 0;
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find(kDemoPhone), std::string::npos) << line;
        if (line.find(R"("phone":"***")") != std::string::npos) ++masked;
        else EXPECT_EQ(line.find(R"("phone":")"), std::string::npos) << line;
    }
    EXPECT_GE(masked, 1u) << "the sign-in body was logged, masked";
}

// Each cycle signs in from the landing screen, then logs out, clears the root and drains
// transitions and the run loop. While signed in there is at most one IM session for the demo
// identifier; afterwards there are none.
TEST_F(PhoneLoginControllerTest, RepeatedSignInsAndLogoutsLeaveNothingBehind) {
    serveDemoAccount();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // An ASSERT inside this lambda only leaves the lambda, hence the HasFatalFailure check after
    // each call below.
    const auto cycle = [&] {
        auto landing = showLanding();
        tap(qvtest::ViewFinder::byAccessibilityId(landing->view(), "loginButton"));
        auto signIn = presentedSignIn(*landing);
        ASSERT_TRUE(signIn);
        fill(signIn, kDemoPhone, kDemoPassword);
        // Requests are never cleared between cycles, so the wait is for three more than were
        // already counted.
        const std::size_t before = server.requestCount();
        tap(find(signIn, "loginButton"));
        ASSERT_TRUE(awaitReplies(before + 3));
        settle();
        ASSERT_TRUE(rootTabBar());
        EXPECT_LE(im::LocalImService::shared()->sessionCount(signintest::kDemoImIdentifier), 1u);
        shell::QVAPPSingleton::instance().logOut();
        advance(shell::BaseViewController::kToastDuration);
        appWindow()->setRootViewController(nullptr);
        qvtest::TransitionDriver::finishAll();
        runUntilIdle();
        EXPECT_EQ(im::LocalImService::shared()->sessionCount(signintest::kDemoImIdentifier), 0u);
    };
    // One cycle runs before the baselines are taken, so objects made once by the first sign-in
    // count as part of the baseline. Twenty further cycles must then leave live views,
    // controllers, timers and observers exactly at those counts.
    cycle();
    settleEverything();
    const int views = ui::View::liveCount();
    const int screens = ui::ViewController::liveCount();
    const int timers = foundation::Timer::liveCount();
    const std::size_t observers = center.observerCount();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        cycle();
        if (HasFatalFailure()) return;
    }
    settleEverything();
    EXPECT_EQ(ui::View::liveCount(), views);
    EXPECT_EQ(ui::ViewController::liveCount(), screens);
    EXPECT_EQ(foundation::Timer::liveCount(), timers);
    EXPECT_EQ(center.observerCount(), observers);
}

// Editing is ended so no field holds focus in the picture. Each listed control's bounds, converted
// to the window's coordinates, must show something in the rendered PNG.
TEST_F(PhoneLoginControllerTest, ThePhoneSignInAsSeen) {
    auto screen = show(PhoneLoginController::make());
    fill(screen, kDemoPhone, kDemoPassword);
    screen->view()->endEditing(true);
    settle();
    const auto png = qvtest::RenderedPng::of(*appWindow());
    const ui::Size size = ui::Screen::main().size();
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, size));
    for (const char* id : {"phoneTextField", "PSDTextField", "hiddenPSWImageView", "loginButton",
                           "forgetPSWButton", "registerButton"}) {
        SCOPED_TRACE(id);
        auto view = find(screen, id);
        ASSERT_TRUE(view);
        EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(
            png, size, view->convertRect(view->bounds(), nullptr)));
    }
    qvtest::saveScreenshot(*appWindow(), "phone_sign_in");
    // The view dump must match its golden file and must not contain the typed password.
    EXPECT_TRUE(qvtest::Golden::matches("shell/phone_sign_in", dump()));
    EXPECT_FALSE(dump().find(kDemoPassword) != std::string::npos)
        << "the password stays out of the dump";
}

}  // namespace
