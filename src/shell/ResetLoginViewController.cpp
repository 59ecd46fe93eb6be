/*
 * Builds and drives the password-reset form. registerLayout() registers a builder that creates the
 * phone row, the code field with its count-down send button, a hint label, the password row with
 * its eye icon and the enter button, and names each of these as an outlet. The accessors below
 * look those outlets up by the same names. initUIView() then wires the eye tap and the send
 * button, which the layout leaves without a target. sendCode() and enterButtonAction() build
 * request models from the fields' current text and pass them to a fresh UserAccountViewModel,
 * whose reply callbacks hold the screen strongly until they run.
 */
#include "shell/ResetLoginViewController.h"

#include <utility>

#include "models/shell/GetVerfyCodeRequestModel.h"
#include "models/shell/RestPasswordRequestModel.h"
#include "shell/CountDownButton.h"
#include "shell/SignInLayout.h"
#include "shell/UserAccountViewModel.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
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

// Layout metrics: kResetMargin is the left inset shared by the rows and the button, and the top
// and gap values are vertical offsets from the row above.
constexpr double kResetMargin = 30;
constexpr double kResetFirstFieldTop = 20;
constexpr double kResetFieldGap = 10;
constexpr ui::Size kResetSendCodeSize{100, 32};
constexpr double kResetSendCodeFontSize = 14;
constexpr double kHintTop = 8;
constexpr double kHintFontSize = 12;
constexpr double kResetButtonTop = 30;

}  // namespace

std::shared_ptr<ResetLoginViewController> ResetLoginViewController::make() {
    return foundation::Object::create<ResetLoginViewController>();
}

ResetLoginViewController::ResetLoginViewController() {
    // The layout's b.action for the enter button refers to this name, so the two strings must stay
    // identical or the tap reaches no handler.
    defineAction("enterButtonAction:", [this](ui::Control&) { enterButtonAction(); });
}

void ResetLoginViewController::registerLayout() {
    // Only what this builder stores with namedOutlet can be reached later through outlet<T>(); the
    // other views here are reachable only through the hierarchy.
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto root = SignInLayout::rootView(b);

        // This code names no phone field, yet phoneTextField() looks one up as "phoneTextField",
        // so that outlet has to come from placePhoneRow, which receives the builder.
        auto phoneLine =
            SignInLayout::placePhoneRow(b, root, kPhonePlaceholder, kResetFirstFieldTop, kResetMargin);

        auto code = SignInLayout::field(kCodePlaceholder);
        code->setKeyboardType(ui::TextInput::KeyboardType::NumberPad);
        auto sendCode = widgets::CountDownButton::make();
        sendCode->setTitle(kSendCodeTitle, ui::ControlState::Normal);
        sendCode->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        // The disabled state also gets a white title, because the button is turned light grey and
        // counts down once a code has gone out.
        sendCode->setTitleColor(ui::Color::white(), ui::ControlState::Disabled);
        sendCode->titleLabel()->setFont(ui::Font::systemFont(kResetSendCodeFontSize));
        sendCode->setBackgroundColor(BaseViewController::themeColor());
        // codeLine is the row the hint label is pinned under, and the send button sits beside the
        // code field at kResetSendCodeSize.
        auto codeLine = SignInLayout::placeFieldWithAccessory(root, code, sendCode, kResetSendCodeSize,
                                                              phoneLine, kResetFieldGap, kResetMargin);
        b.namedOutlet("codeTextField", code);
        b.namedOutlet("btnSendVerfyCode", sendCode);

        auto hint = ui::Label::make();
        hint->setText(kHintText);
        hint->setFont(ui::Font::systemFont(kHintFontSize));
        hint->setTextColor(SignInLayout::captionColor());
        root->addSubview(hint);
        // The password row below is anchored to this hint. Moving or removing the hint shifts the
        // password row and the enter button with it.
        LayoutConstraintMaker::make(hint, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(kResetMargin);
            make.top().equalTo(codeLine, LayoutAttribute::Bottom).offset(kHintTop);
        });
        b.namedOutlet("sendCodeLabel", hint);

        // password carries the row's field, its eye image and its line view. The line is what the
        // enter button is placed under.
        auto password =
            SignInLayout::placePasswordRow(root, kPasswordPlaceholder, hint, kResetFieldGap, kResetMargin);
        b.namedOutlet("resetPSWTextField", password.field);
        b.namedOutlet("hiddenPSWImageView", password.eye);

        auto enter = SignInLayout::filledButton(kEnterTitle, "enterButton");
        SignInLayout::placeWideButton(root, enter, password.line, kResetButtonTop, kResetMargin);
        b.namedOutlet("enterButton", enter);
        b.action(enter, ui::ControlEvent::TouchUpInside, "enterButtonAction:");
    });
}

// Each accessor finds its view by the string given to namedOutlet in registerLayout, so a rename
// has to be made on both sides.
std::shared_ptr<ui::TextField> ResetLoginViewController::phoneTextField() const {
    return outlet<ui::TextField>("phoneTextField");
}

std::shared_ptr<ui::TextField> ResetLoginViewController::codeTextField() const {
    return outlet<ui::TextField>("codeTextField");
}

std::shared_ptr<ui::TextField> ResetLoginViewController::resetPSWTextField() const {
    return outlet<ui::TextField>("resetPSWTextField");
}

std::shared_ptr<ui::ImageView> ResetLoginViewController::hiddenPSWImageView() const {
    return outlet<ui::ImageView>("hiddenPSWImageView");
}

std::shared_ptr<widgets::CountDownButton> ResetLoginViewController::btnSendVerfyCode() const {
    return outlet<widgets::CountDownButton>("btnSendVerfyCode");
}

std::shared_ptr<ui::Button> ResetLoginViewController::enterButton() const {
    return outlet<ui::Button>("enterButton");
}

std::shared_ptr<ui::Label> ResetLoginViewController::sendCodeLabel() const {
    return outlet<ui::Label>("sendCodeLabel");
}

// Every outlet is fetched here, so this has effect only once the view has loaded; a null send
// button is simply skipped.
void ResetLoginViewController::initUIView() {
    setTitle(kTitle);
    SignInLayout::onTap(hiddenPSWImageView(), weakly(&ResetLoginViewController::hiddenPSWShow));
    if (auto button = btnSendVerfyCode()) {
        button->setUserInteractionEnabled(true);
        button->addTarget(sharedSelf<ResetLoginViewController>(),
                          &ResetLoginViewController::sendCode, ui::ControlEvent::TouchUpInside);
    }
    SignInLayout::roundCorners({btnSendVerfyCode(), enterButton()}, kCornerRadius);
}

void ResetLoginViewController::hiddenPSWShow() {
    // Does nothing without the password field. togglePassword gets the eye view as a raw pointer,
    // which is null when that outlet is absent.
    if (auto password = resetPSWTextField())
        SignInLayout::togglePassword(*password, hiddenPSWImageView().get());
}

void ResetLoginViewController::sendCode() {
    // Each of the two reply callbacks hides this overlay again.
    showWaiting();
    // Held until the answer, as the reset is.
    auto self = sharedSelf<ResetLoginViewController>();
    UserAccountViewModel::make()->getVerifyCode(
        GetVerfyCodeRequestModel::modelWithPhone(SignInLayout::typedText(phoneTextField()),
                                                 GetVerfyCodeRequestModel::kTypeResetPassword),
        [self](bool) {
            self->hideWaiting();
            self->showSuccess(std::string(kCodeSentText));
            // Grey marks the button as counting down; it counts kCountdownSeconds, i.e. 60, in its
            // title.
            if (auto button = self->btnSendVerfyCode()) {
                button->setBackgroundColor(ui::Color::lightGray());
                button->startCountDownWithSecond(kCountdownSeconds);
            }
        },
        [self](const std::optional<std::string>& message) {
            self->hideWaiting();
            self->showFailure(message);
        });
}

void ResetLoginViewController::enterButtonAction() {
    showWaiting();
    // Touches on the whole view stay off while the reset is pending, so a second tap on enter
    // cannot send another request; restore turns them back on in both replies.
    if (auto v = viewIfLoaded()) v->setUserInteractionEnabled(false);
    // Passed as phone, new password, then code.
    auto request = RestPasswordRequestModel::modelWithPhone(
        SignInLayout::typedText(phoneTextField()), SignInLayout::typedText(resetPSWTextField()),
        SignInLayout::typedText(codeTextField()));
    auto self = sharedSelf<ResetLoginViewController>();
    // restore takes the screen as a parameter instead of capturing it, so it holds no pointer
    // itself and each callback supplies its own strong self.
    const auto restore = [](ResetLoginViewController& screen) {
        screen.hideWaiting();
        if (auto v = screen.viewIfLoaded()) v->setUserInteractionEnabled(true);
    };
    UserAccountViewModel::make()->userResetPwd(
        std::move(request),
        [self, restore](bool) {
            // Restored before any pop, so the view is usable again if there is no navigation
            // controller to pop from.
            restore(*self);
            // On the window: the toast stays while this screen goes.
            self->showToastOnWindow(std::string(kResetText));
            // Without a navigation controller, the screen stays open under the toast.
            if (auto nav = self->navigationController()) nav->popViewController(true);
        },
        [self, restore](const std::optional<std::string>& message) {
            // The fields keep their text, so the user can correct them and retry.
            restore(*self);
            self->showFailure(message);
        });
}

}  // namespace shell
