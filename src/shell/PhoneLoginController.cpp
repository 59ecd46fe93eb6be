/*
 * Builds the phone sign-in screen and runs its sign-in. registerLayout() stores a view builder
 * under kLayoutName that wires named outlets and named actions. The constructor maps those same
 * action names to member functions, and initUIView() adds the title and the eye icon's tap.
 * loginAction() reads the typed phone and password, calls UserAccountViewModel::userLogin, and
 * passes the result either to SignInCompletion or to the failure path, which restores the screen.
 * The links to reset and registration push AccountFormSeam screens on the current navigation
 * controller.
 */
#include "shell/PhoneLoginController.h"

#include <optional>
#include <string>
#include <utility>

#include "models/shell/LoginRequestModel.h"
#include "shell/AccountFormSeam.h"
#include "shell/SignInCompletion.h"
#include "shell/SignInLayout.h"
#include "shell/UserAccountViewModel.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace shell {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// Layout metrics in points. Each row hangs below the view returned for the row above: phone at 30
// from the top, password 10 below, the button 40 below, and the two links 15 below the button.
constexpr double kMargin = 30;
constexpr double kFirstFieldTop = 30;
constexpr double kFieldGap = 10;
constexpr double kButtonTop = 40;
constexpr double kLinkTop = 15;
constexpr double kLinkFontSize = 14;

}  // namespace

// These names must match the strings the layout passes to b.action(). A name that matches nothing
// leaves its control without a handler. The three social names are bound to empty handlers.
PhoneLoginController::PhoneLoginController() {
    defineAction("loginAction:", [this](ui::Control&) { loginAction(); });
    defineAction("forgetPSWAction:", [this](ui::Control&) { forgetPSWAction(); });
    defineAction("registerLogin", [this](ui::Control&) { registerLogin(); });
    defineAction("QQLogin:", [this](ui::Control&) { QQLogin(); });
    defineAction("weixinLogin:", [this](ui::Control&) { weixinLogin(); });
    defineAction("weiboLogin:", [this](ui::Control&) { weiboLogin(); });
}

void PhoneLoginController::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto root = SignInLayout::rootView(b);

        // The returned line is the anchor for the password row below it.
        auto phoneLine =
            SignInLayout::placePhoneRow(b, root, kPhonePlaceholder, kFirstFieldTop, kMargin);

        auto eye = SignInLayout::eyeIcon();
        root->addSubview(eye);
        auto password = SignInLayout::field(kPasswordPlaceholder);
        password->setSecureTextEntry(true);
        // The eye is given to the row as its accessory at kEyeSide × kEyeSide and sits beside the
        // secure field, which is why it was added to root first.
        auto passwordLine = SignInLayout::placeFieldWithAccessory(
            root, password, eye, {SignInLayout::kEyeSide, SignInLayout::kEyeSide}, phoneLine,
            kFieldGap, kMargin);
        // The accessors look up outlets by these names, so renaming one here makes its accessor
        // return null.
        b.namedOutlet("PSDTextField", password);
        b.namedOutlet("hiddenPSWImageView", eye);

        auto signIn = SignInLayout::filledButton(kSignInTitle, "loginButton");
        SignInLayout::placeWideButton(root, signIn, passwordLine, kButtonTop, kMargin);
        b.action(signIn, ui::ControlEvent::TouchUpInside, "loginAction:");

        auto forgot = SignInLayout::textButton(kForgotTitle, "forgetPSWButton",
                                               SignInLayout::captionColor(), kLinkFontSize);
        root->addSubview(forgot);
        // "Forgot" and "register" share one row under the button, one on each margin.
        LayoutConstraintMaker::make(forgot, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(kMargin);
            make.top().equalTo(signIn, LayoutAttribute::Bottom).offset(kLinkTop);
        });
        b.action(forgot, ui::ControlEvent::TouchUpInside, "forgetPSWAction:");

        auto signUp = SignInLayout::textButton(kRegisterTitle, "registerButton",
                                               BaseViewController::themeColor(), kLinkFontSize);
        root->addSubview(signUp);
        LayoutConstraintMaker::make(signUp, [&](LayoutConstraintMaker& make) {
            // The negative constant puts the link kMargin in from the right edge.
            make.right().equalTo(-kMargin);
            make.top().equalTo(signIn, LayoutAttribute::Bottom).offset(kLinkTop);
        });
        b.action(signUp, ui::ControlEvent::TouchUpInside, "registerLogin");
    });
}

std::shared_ptr<ui::TextField> PhoneLoginController::phoneTextField() const {
    return outlet<ui::TextField>("phoneTextField");
}

std::shared_ptr<ui::TextField> PhoneLoginController::PSDTextField() const {
    return outlet<ui::TextField>("PSDTextField");
}

std::shared_ptr<ui::ImageView> PhoneLoginController::hiddenPSWImageView() const {
    return outlet<ui::ImageView>("hiddenPSWImageView");
}

void PhoneLoginController::initUIView() {
    setTitle(kTitle);
    SignInLayout::onTap(hiddenPSWImageView(), weakly(&PhoneLoginController::hiddenPSWShow));
}

void PhoneLoginController::hiddenPSWShow() {
    // Before the view has loaded the outlet is null and the tap does nothing.
    if (auto password = PSDTextField())
        SignInLayout::togglePassword(*password, hiddenPSWImageView().get());
}

void PhoneLoginController::loginAction() {
    // The overlay shows before the request. The failure path hides it; the success path hands it
    // to the sign-in completion.
    showWaiting();
    auto request = LoginRequestModel::modelWithPhone(SignInLayout::typedText(phoneTextField()),
                                                     SignInLayout::typedText(PSDTextField()));
    // Held until the answer: once the server accepted, the completion must run.
    auto self = sharedSelf<PhoneLoginController>();
    // The success flag is ignored: any success starts the completion in its phone sign-in form.
    UserAccountViewModel::make()->userLogin(
        std::move(request),
        [self](bool) { SignInCompletion::start(self, SignInCompletion::kPhoneSignIn); },
        [self](const std::optional<std::string>& message) {
            self->hideWaiting();
            // Ends editing only if the view exists, so a reply that arrives after the view was
            // unloaded still shows the message.
            if (auto view = self->viewIfLoaded()) view->endEditing(true);
            self->showFailure(message);
        });
}

void PhoneLoginController::forgetPSWAction() {
    push(AccountFormSeam::makeResetLogin());
}

void PhoneLoginController::registerLogin() {
    push(AccountFormSeam::makeRegister());
}

void PhoneLoginController::push(const std::shared_ptr<ui::ViewController>& screen) {
    // Without a navigation controller nothing is pushed and the tap has no effect.
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void PhoneLoginController::loginTXIM() {
    SignInCompletion::loginTXIM(sharedSelf<PhoneLoginController>(), SignInCompletion::kPhoneSignIn);
}

}  // namespace shell
