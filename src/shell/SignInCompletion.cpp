/*
 * Runs the shared tail of every sign-in: fetch the user's record, store it, log in to IM, then
 * either swap in the main tab bar or report the failure. Each screen's differences are read from a
 * Form. start() holds the screen through a ScreenHold and checks the fetched record before calling
 * loginTXIM(). loginTXIM() hands success and failure callbacks to the application delegate. Every
 * reply re-reads the screen from its hold and releases it, so a reply for a weakly held screen
 * that has gone does nothing.
 */
#include "shell/SignInCompletion.h"

#include <optional>
#include <string>
#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "models/shell/UserInfo.h"
#include "shell/AppDelegate.h"
#include "shell/AppWindow.h"
#include "shell/BaseViewController.h"
#include "shell/NRBTabBarController.h"
#include "shell/NRBTabBarControllerConfig.h"
#include "shell/ToolMethod.h"
#include "ui/ToastView.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace shell {

using Touch = SignInCompletion::Touch;

// keepsScreen is false here, so a landing screen that closes during the fetch drops every later
// step. A failed fetch shows no toast and is only logged.
const SignInCompletion::Form SignInCompletion::kLanding{
    .screen = "RootViewController",
    .keepsScreen = false,
    .hidesOverlayOnceImLoginStarts = false,
    .touch = Touch::Untouched,
    .fetchFailed = {.logsOutcome = true},
    .fetchFailedText = nullptr,
    .imSucceeded = {},
    .imFailed = {.logsOutcome = true},
};

// Fields left out take Form's defaults: the screen is held, the overlay hides once the IM login
// starts, and a failed fetch shows kFailedText.
const SignInCompletion::Form SignInCompletion::kPhoneSignIn{
    .screen = "PhoneLoginController",
    .touch = Touch::Untouched,
    .fetchFailed = {.hidesOverlay = true, .endsEditing = true},
    .imSucceeded = {.endsEditing = true},
    .imFailed = {.hidesOverlay = true, .endsEditing = true},
};

// Touches come back as soon as the fetch is sent. A failed fetch shows kBindingFetchFailedText in
// place of the default text.
const SignInCompletion::Form SignInCompletion::kPhoneBinding{
    .screen = "RegisterController",
    .touch = Touch::OnOnceFetchSent,
    .fetchFailed = {.hidesOverlay = true, .endsEditing = true},
    .fetchFailedText = kBindingFetchFailedText,
    .imSucceeded = {.hidesOverlay = true},
    .imFailed = {.hidesOverlay = true, .endsEditing = true},
};

// Every outcome hides the overlay and is logged, and touches come back after each one. A failed
// fetch keeps the default kFailedText.
const SignInCompletion::Form SignInCompletion::kProfileCompletion{
    .screen = "WriteInViewController",
    .touch = Touch::OnAfterOutcome,
    .fetchFailed = {.hidesOverlay = true, .logsOutcome = true},
    .imSucceeded = {.hidesOverlay = true, .logsOutcome = true},
    .imFailed = {.hidesOverlay = true, .logsOutcome = true},
};

namespace {

// The screen as a form holds it: strongly until released (the kept forms), or only weakly.
class ScreenHold {
public:
    // With `keeps` false only the weak reference is set, so screen() turns null once the screen's
    // last other owner lets go.
    ScreenHold(const std::shared_ptr<BaseViewController>& screen, bool keeps)
        : weak_(screen), strong_(keeps ? screen : nullptr) {}

    // For a kept screen this stays valid until release(); after release() it depends on the
    // screen's other owners.
    std::shared_ptr<BaseViewController> screen() const { return weak_.lock(); }
    // The completion has ended for this screen: it is no longer held.
    void release() { strong_.reset(); }

private:
    std::weak_ptr<BaseViewController> weak_;
    std::shared_ptr<BaseViewController> strong_;
};

// The steps run in a fixed order: overlay, editing, log. Editing is ended only in a view that is
// already loaded.
void applyExtras(BaseViewController& screen, const SignInCompletion::Extras& extras,
                 const std::string& logText) {
    if (extras.hidesOverlay) screen.hideWaiting();
    if (extras.endsEditing) {
        if (auto view = screen.viewIfLoaded()) view->endEditing(true);
    }
    if (extras.logsOutcome) QV_LOG(logText);
}

void touchesOn(BaseViewController& screen) {
    if (auto view = screen.viewIfLoaded()) view->setUserInteractionEnabled(true);
}

// Step 2 failed: the form's extras and its toast.
void fetchFailed(BaseViewController& screen, const SignInCompletion::Form& form,
                 const std::string& why) {
    applyExtras(screen, form.fetchFailed, why);
    if (form.touch == Touch::OnAfterOutcome) touchesOn(screen);
    if (form.fetchFailedText) screen.showFailure(std::string(form.fetchFailedText));
}

}  // namespace

void SignInCompletion::start(const std::shared_ptr<BaseViewController>& screen, const Form& form) {
    if (!screen) return;
    // Both callbacks share this hold; whichever of them runs releases it.
    auto hold = std::make_shared<ScreenHold>(screen, form.keepsScreen);
    auto task = api::WebClient::sharedClient().getUserInfo(
        QVAPPSingleton::instance().currentLoginUserId(),
        [hold, form](const api::Task&, const std::optional<UserInfo>& record) {
            auto screen = hold->screen();
            if (!screen) return;
            // The store keeps no record without a user id: the IM login would run with the one
            // left from before.
            if (!record || !record->userId || record->userId->empty()) {
                // Releasing is safe here because the local `screen` keeps the screen alive while
                // fetchFailed runs.
                hold->release();
                return fetchFailed(*screen, form, "no user record in the reply");
            }
            // Nor one of another user than the session's: the IM login would sign them in.
            if (!QVAPPSingleton::instance().setFetchedLoginUserInfo(*record)) {
                hold->release();
                return fetchFailed(*screen, form, "the user record is not the signed-in user's");
            }
            // The hold ends when the IM login has answered.
            loginTXIM(screen, form);
            hold->release();
        },
        [hold, form](const std::optional<std::string>& message) {
            auto screen = hold->screen();
            // The error callback always releases the hold, even when the screen has gone. A null
            // message gets the cancellation text.
            hold->release();
            if (screen)
                fetchFailed(*screen, form, message.value_or("user record request cancelled"));
        });
    screen->registerRequest(task);
    // The binding form turns touches back on here, before any reply can arrive.
    if (form.touch == Touch::OnOnceFetchSent) touchesOn(*screen);
}

void SignInCompletion::loginTXIM(const std::shared_ptr<BaseViewController>& screen,
                                 const Form& form) {
    if (!screen) return;
    // This is a new hold, separate from start()'s, which start() releases right after this call
    // returns.
    auto hold = std::make_shared<ScreenHold>(screen, form.keepsScreen);
    auto succeeded = [hold, form] {
        auto screen = hold->screen();
        hold->release();
        if (!screen) return;
        applyExtras(*screen, form.imSucceeded, "成功");
        if (form.touch == Touch::OnAfterOutcome) touchesOn(*screen);
        // The strong reference is dropped before the root changes, so this callback does not keep
        // the sign-in screen alive past showMainTabBar().
        screen.reset();
        // From here on the sign-in screens are on their way out: nothing touches them.
        showMainTabBar();
        if (auto window = AppWindow::current()) {
            // On the window: the screen that signed in leaves with the old root.
            ui::ToastView::makeToast(window, kSignedInText, BaseViewController::kToastDuration,
                                     ui::ToastView::Position::Center);
        }
        // The upload token is fetched only after the new root is in place.
        ToolMethod::getQiNiuToken();
    };
    auto failed = [hold, form](int /*code*/, const std::string& message) {
        auto screen = hold->screen();
        hold->release();
        if (!screen) return;
        applyExtras(*screen, form.imFailed, message);
        if (form.touch == Touch::OnAfterOutcome) touchesOn(*screen);
        screen->showFailure(std::string(kFailedText));
    };

    // Without a delegate, the failure still arrives on a later turn through the main loop, with
    // kNoIdentityCode, so the screen goes down the same failure path as a refused IM login.
    if (auto delegate = AppDelegate::current()) {
        delegate->initTXYTX(std::move(succeeded), std::move(failed));
    } else {
        QV_LOGF("%@: no application delegate to log in to IM with", form.screen);
        foundation::RunLoop::main().post(
            [failed = std::move(failed)] { failed(AppDelegate::kNoIdentityCode, "no IM"); });
    }
    // This runs as soon as initTXIM has been handed the callbacks, whichever answer comes later.
    // The null check at the top guarantees `screen` is valid here.
    if (form.hidesOverlayOnceImLoginStarts) screen->hideWaiting();
}

void SignInCompletion::showMainTabBar() {
    // Without a window this is only logged, and the sign-in screens stay.
    auto window = AppWindow::current();
    if (!window) {
        QV_LOG("no window to show the main tab bar in");
        return;
    }
    window->setRootViewController(NRBTabBarControllerConfig::make()->tabBarController());
}

}  // namespace shell
