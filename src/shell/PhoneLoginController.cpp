#include "shell/PhoneLoginController.h"

#include <optional>
#include <string>
#include <utility>

#include "shell/AccountFormSeam.h"
#include "shell/LoginRequestModel.h"
#include "shell/SignInCompletion.h"
#include "shell/SignInLayout.h"
#include "shell/UserAccountViewModel.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace shell {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

constexpr double kMargin = 30;
constexpr double kFirstFieldTop = 30;
constexpr double kFieldHeight = 44;
constexpr double kFieldGap = 10;
constexpr double kFieldFontSize = 16;
constexpr double kEyeSide = 24;
constexpr double kEyeGap = 10;
constexpr double kButtonTop = 40;
constexpr double kLinkTop = 15;
constexpr double kLinkFontSize = 14;

std::shared_ptr<ui::TextField> field(const std::string& placeholder) {
    auto made = ui::TextField::make();
    made->setPlaceholder(placeholder);
    made->setFont(ui::Font::systemFont(kFieldFontSize));
    return made;
}

// A hairline along the bottom of `above`, across the margins.
std::shared_ptr<ui::View> hairlineBelow(const std::shared_ptr<ui::View>& root,
                                        const std::shared_ptr<ui::View>& above) {
    auto line = ui::View::make();
    line->setBackgroundColor(SignInLayout::hairlineColor());
    root->addSubview(line);
    LayoutConstraintMaker::make(line, [&](LayoutConstraintMaker& make) {
        make.horizontalEdges().equalToSuperview().inset(kMargin);
        make.top().equalTo(above, LayoutAttribute::Bottom);
        make.height().equalTo(1);
    });
    return line;
}

std::optional<std::string> typed(const std::shared_ptr<ui::TextField>& field) {
    if (!field) return std::nullopt;
    return field->text();
}

}  // namespace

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
        auto root = b.topLevel(ui::View::make(ui::Screen::main().bounds()));
        root->setBackgroundColor(ui::Color::white());

        auto phone = field(kPhonePlaceholder);
        phone->setKeyboardType(ui::TextInput::KeyboardType::PhonePad);
        root->addSubview(phone);
        LayoutConstraintMaker::make(phone, [](LayoutConstraintMaker& make) {
            make.horizontalEdges().equalToSuperview().inset(kMargin);
            make.top().equalTo(kFirstFieldTop);
            make.height().equalTo(kFieldHeight);
        });
        SignInLayout::outlet(b, "phoneTextField", phone);
        auto phoneLine = hairlineBelow(root, phone);

        auto eye = ui::ImageView::make(ui::Image::named(kHidePswIcon));
        eye->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        root->addSubview(eye);
        auto password = field(kPasswordPlaceholder);
        password->setSecureTextEntry(true);
        root->addSubview(password);
        LayoutConstraintMaker::make(password, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(kMargin);
            make.right().equalTo(-(kMargin + kEyeSide + kEyeGap));
            make.top().equalTo(phoneLine, LayoutAttribute::Bottom).offset(kFieldGap);
            make.height().equalTo(kFieldHeight);
        });
        LayoutConstraintMaker::make(eye, [&](LayoutConstraintMaker& make) {
            make.size().equalTo(kEyeSide);
            make.right().equalTo(-kMargin);
            make.centerY().equalTo(password);
        });
        SignInLayout::outlet(b, "PSDTextField", password);
        SignInLayout::outlet(b, "hiddenPSWImageView", eye);
        auto passwordLine = hairlineBelow(root, password);

        auto signIn = SignInLayout::filledButton(kSignInTitle, "loginButton");
        SignInLayout::placeWideButton(root, signIn, passwordLine, kButtonTop, kMargin);
        b.action(signIn, ui::ControlEvent::TouchUpInside, "loginAction:");

        auto forgot = SignInLayout::textButton(kForgotTitle, "forgetPSWButton",
                                               SignInLayout::captionColor(), kLinkFontSize);
        root->addSubview(forgot);
        LayoutConstraintMaker::make(forgot, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(kMargin);
            make.top().equalTo(signIn, LayoutAttribute::Bottom).offset(kLinkTop);
        });
        b.action(forgot, ui::ControlEvent::TouchUpInside, "forgetPSWAction:");

        auto signUp = SignInLayout::textButton(kRegisterTitle, "registerButton",
                                               BaseViewController::themeColor(), kLinkFontSize);
        root->addSubview(signUp);
        LayoutConstraintMaker::make(signUp, [&](LayoutConstraintMaker& make) {
            make.right().equalTo(-kMargin);
            make.top().equalTo(signIn, LayoutAttribute::Bottom).offset(kLinkTop);
        });
        b.action(signUp, ui::ControlEvent::TouchUpInside, "registerLogin");
    });
}

void PhoneLoginController::unregisterLayout() {
    ui::LayoutRegistry::shared().remove(kLayoutName);
}

void PhoneLoginController::loadView() {
    if (auto root = SignInLayout::load(kLayoutName, sharedSelf<PhoneLoginController>())) {
        setView(std::move(root));
    } else {
        ui::ViewController::loadView();
    }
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
    auto eye = hiddenPSWImageView();
    if (!eye) return;
    eye->setUserInteractionEnabled(true);
    std::weak_ptr<PhoneLoginController> weak = weakSelf<PhoneLoginController>();
    eye->addGestureRecognizer(ui::TapGestureRecognizer::make([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->hiddenPSWShow();
    }));
}

void PhoneLoginController::hiddenPSWShow() {
    auto password = PSDTextField();
    if (!password) return;
    const bool hidden = password->isSecureTextEntry();
    if (auto eye = hiddenPSWImageView())
        eye->setImage(ui::Image::named(hidden ? kShowPswIcon : kHidePswIcon));
    password->setSecureTextEntry(!hidden);
}

void PhoneLoginController::loginAction() {
    showWaiting();
    auto request =
        LoginRequestModel::modelWithPhone(typed(phoneTextField()), typed(PSDTextField()));
    // Held until the answer: once the server accepted, the completion must run.
    auto self = sharedSelf<PhoneLoginController>();
    UserAccountViewModel::make()->userLogin(
        std::move(request),
        [self](bool) { SignInCompletion::start(self, SignInCompletion::kPhoneSignIn); },
        [self](const std::optional<std::string>& message) {
            self->hideWaiting();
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
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void PhoneLoginController::loginTXIM() {
    SignInCompletion::loginTXIM(sharedSelf<PhoneLoginController>(), SignInCompletion::kPhoneSignIn);
}

}  // namespace shell
