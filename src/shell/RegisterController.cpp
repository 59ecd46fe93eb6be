/*
 * Runs the registration and phone-binding form. The layout builder registers named outlets and the
 * "nextAction:" action, and initUIView() attaches every other tap. sendCode() asks for an SMS
 * code. Its reply starts a repeating timer whose ticks read the remaining seconds back out of the
 * label text and write them one lower. nextAction() either registers directly through
 * userPhoneRegister(), which hands success to SignInCompletion, or pushes WriteInViewController
 * with the typed texts. The acceptance state lives both in accept_ and in the tick's picture, and
 * the two are kept in step.
 */
#include "shell/RegisterController.h"

#include <cstdint>
#include <utility>

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/Timer.h"
#include "foundation/Utf16.h"
#include "models/shell/GetVerfyCodeRequestModel.h"
#include "models/shell/RegisterResuestModel.h"
#include "shell/SignInCompletion.h"
#include "shell/SignInLayout.h"
#include "shell/UserAccountViewModel.h"
#include "shell/WriteInViewController.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Image.h"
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

constexpr double kMargin = 30;
constexpr double kFirstFieldTop = 20;
constexpr double kFieldGap = 10;
// Fixed size of the SMS label beside the code field.
constexpr ui::Size kSendCodeSize{100, 32};
constexpr double kSendCodeFontSize = 14;
constexpr double kTickSide = 16;
constexpr double kAgreementTop = 16;
constexpr double kAgreementGap = 6;
constexpr double kAgreementFontSize = 13;
constexpr double kButtonTop = 30;
// The units a countdown text has after its number ("秒后再获取").
constexpr std::size_t kCountdownSuffixUnits = 5;

// An absent string and an empty one both count as unfilled. So an empty platform id keeps
// phone-registration mode, and an empty gender or name sends binding to profile completion.
bool filled(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

std::shared_ptr<RegisterController> RegisterController::make() {
    return foundation::Object::create<RegisterController>();
}

std::shared_ptr<RegisterController> RegisterController::makeBinding(
    const AccountFormSeam::PlatformIdentity& identity) {
    auto screen = make();
    // A non-empty platform id here is what makes isBinding() true.
    screen->openId_ = identity.platformId;
    screen->type_ = identity.type;
    screen->gender_ = identity.gender;
    screen->iconUrl_ = identity.iconUrl;
    screen->userName_ = identity.name;
    return screen;
}

RegisterController::RegisterController() {
    // Only the next button uses a named action; the label and image taps are attached in
    // initUIView().
    defineAction("nextAction:", [this](ui::Control&) { nextAction(); });
}

void RegisterController::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto root = SignInLayout::rootView(b);

        auto phoneLine =
            SignInLayout::placePhoneRow(b, root, kPhonePlaceholder, kFirstFieldTop, kMargin);

        auto code = SignInLayout::field(kCodePlaceholder);
        code->setKeyboardType(ui::TextInput::KeyboardType::NumberPad);
        auto sendCode = ui::Label::make();
        sendCode->setText(kSendCodeText);
        sendCode->setTextColor(ui::Color::white());
        sendCode->setFont(ui::Font::systemFont(kSendCodeFontSize));
        sendCode->setTextAlignment(ui::TextAlignment::Center);
        sendCode->setBackgroundColor(BaseViewController::themeColor());
        auto codeLine = SignInLayout::placeFieldWithAccessory(root, code, sendCode, kSendCodeSize,
                                                              phoneLine, kFieldGap, kMargin);
        b.namedOutlet("codeTextField", code);
        b.namedOutlet("sendCodeLabel", sendCode);

        auto password = SignInLayout::placePasswordRow(root, kPasswordPlaceholder, codeLine,
                                                       kFieldGap, kMargin);
        b.namedOutlet("PSWTextField", password.field);
        b.namedOutlet("hiddenPSWImageView", password.eye);

        auto extendCode = SignInLayout::field(kExtendCodePlaceholder);
        auto extendLine =
            SignInLayout::placeField(root, extendCode, password.line, kFieldGap, kMargin);
        b.namedOutlet("extendCodeTextField", extendCode);

        // The tick starts on the accepted picture, matching accept_'s default of true.
        auto tick = ui::ImageView::make(ui::Image::named(kAcceptedImage));
        tick->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        root->addSubview(tick);
        LayoutConstraintMaker::make(tick, [&](LayoutConstraintMaker& make) {
            make.size().equalTo(kTickSide);
            make.left().equalTo(kMargin);
            make.top().equalTo(extendLine, LayoutAttribute::Bottom).offset(kAgreementTop);
        });
        b.namedOutlet("agreeImageView", tick);
        auto agreement = ui::Label::make();
        agreement->setText(kAgreementText);
        agreement->setFont(ui::Font::systemFont(kAgreementFontSize));
        agreement->setTextColor(SignInLayout::captionColor());
        root->addSubview(agreement);
        LayoutConstraintMaker::make(agreement, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(tick, LayoutAttribute::Right).offset(kAgreementGap);
            make.centerY().equalTo(tick);
        });
        b.namedOutlet("protocolLabel", agreement);

        auto next = SignInLayout::filledButton(kNextTitle, "nextButton");
        SignInLayout::placeWideButton(root, next, tick, kButtonTop, kMargin);
        b.namedOutlet("nextButton", next);
        b.action(next, ui::ControlEvent::TouchUpInside, "nextAction:");
    });
}

std::shared_ptr<ui::TextField> RegisterController::phoneTextField() const {
    return outlet<ui::TextField>("phoneTextField");
}

std::shared_ptr<ui::TextField> RegisterController::codeTextField() const {
    return outlet<ui::TextField>("codeTextField");
}

std::shared_ptr<ui::TextField> RegisterController::PSWTextField() const {
    return outlet<ui::TextField>("PSWTextField");
}

std::shared_ptr<ui::TextField> RegisterController::extendCodeTextField() const {
    return outlet<ui::TextField>("extendCodeTextField");
}

std::shared_ptr<ui::ImageView> RegisterController::hiddenPSWImageView() const {
    return outlet<ui::ImageView>("hiddenPSWImageView");
}

std::shared_ptr<ui::Label> RegisterController::sendCodeLabel() const {
    return outlet<ui::Label>("sendCodeLabel");
}

std::shared_ptr<ui::ImageView> RegisterController::agreeImageView() const {
    return outlet<ui::ImageView>("agreeImageView");
}

std::shared_ptr<ui::Label> RegisterController::protocolLabel() const {
    return outlet<ui::Label>("protocolLabel");
}

std::shared_ptr<ui::Button> RegisterController::nextButton() const {
    return outlet<ui::Button>("nextButton");
}

bool RegisterController::isBinding() const {
    return filled(openId_);
}

void RegisterController::initUIView() {
    setTitle(isBinding() ? kBindingTitle : kPhoneTitle);

    // Both are set together, since agreementProtocol() reads the state back from the picture.
    accept_ = true;
    if (auto tick = agreeImageView()) tick->setImage(ui::Image::named(kAcceptedImage));

    std::weak_ptr<RegisterController> weak = weakSelf<RegisterController>();
    // Turns a member function pointer into a closure that holds only a weak pointer, so a tap that
    // arrives after the screen is gone does nothing.
    const auto call = [weak](void (RegisterController::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };
    SignInLayout::onTap(hiddenPSWImageView(), call(&RegisterController::hiddenPSWShow));
    SignInLayout::onTap(sendCodeLabel(), call(&RegisterController::sendCode));
    SignInLayout::onTap(agreeImageView(), call(&RegisterController::agreementProtocol));
    SignInLayout::onTap(protocolLabel(), call(&RegisterController::agreementProtocol));

    SignInLayout::roundCorners({sendCodeLabel(), nextButton()}, kCornerRadius);
    if (isBinding()) {
        // Only the title changes. Without a gender or name, nextAction() still takes the
        // profile-completion path.
        if (auto next = nextButton()) next->setTitle(kConfirmTitle);
    }
}

void RegisterController::hiddenPSWShow() {
    if (auto password = PSWTextField())
        SignInLayout::togglePassword(*password, hiddenPSWImageView().get());
}

void RegisterController::agreementProtocol() {
    auto tick = agreeImageView();
    if (!tick) return;
    // The tick's picture is the state: whatever shows, a tap turns it over.
    accept_ = tick->shownImageName() == kNotAcceptedImage;
    // Example: a tick showing FeedBackNoSelect gives accept_ true and switches to FeedBackSelect.
    // Any other picture, even none, gives false and FeedBackNoSelect.
    tick->setImage(ui::Image::named(accept_ ? kAcceptedImage : kNotAcceptedImage));
}

void RegisterController::sendCode() {
    // One request at a time: a second tap before the answer would start a second countdown.
    if (codeRequestRunning_) return;
    // Both reply paths clear this flag. A request that never answers would leave later taps
    // ignored.
    codeRequestRunning_ = true;
    UserAccountViewModel::make()->getVerifyCode(
        GetVerfyCodeRequestModel::modelWithPhone(SignInLayout::typedText(phoneTextField()),
                                                 GetVerfyCodeRequestModel::kTypeRegister),
        weakly(&RegisterController::codeSent), weakly(&RegisterController::codeRefused));
}

void RegisterController::codeSent(bool) {
    codeRequestRunning_ = false;
    showSuccess(std::string(kCodeSentText));
    // The label turns grey and ignores touches, so no tap can reach sendCode() during the
    // countdown. Its text starts at 60 for the first tick to read.
    if (auto label = sendCodeLabel()) {
        label->setBackgroundColor(ui::Color::lightGray());
        label->setUserInteractionEnabled(false);
        label->setText(kFirstCountdownText);
    }
    startCountdown();
}

void RegisterController::codeRefused(const std::optional<std::string>& message) {
    codeRequestRunning_ = false;
    showFailure(message);
}

void RegisterController::startCountdown() {
    // Invalidating the previous timer keeps at most one countdown running.
    if (timer_) timer_->invalidate();
    // The timer holds the screen until the countdown ends (it invalidates itself then).
    auto self = sharedSelf<RegisterController>();
    timer_ = foundation::Timer::scheduled(
        kCountdownTick, true, [self](foundation::Timer&) { self->countDownAction(); },
        foundation::RunLoopMode::Default);
    // Runs the first tick at once, so the label goes from 60 to 59 without waiting a second.
    timer_->fire();
}

void RegisterController::countDownAction() {
    auto label = sendCodeLabel();
    // Drops the 5-unit suffix and parses the number, e.g. "60秒后再获取" becomes "60", which gives 60.
    // A null label gives 0 and ends the countdown.
    const std::int64_t left = label ? foundation::Text::integerValue(foundation::Utf16::dropLast(
                                          label->text(), kCountdownSuffixUnits))
                                    : 0;
    // The tick after the label shows "0秒后再获取" reads 0 and lands here: 59 at the fire, 0 after 59
    // s, restored at 60 s.
    if (left < 1) {
        if (timer_) timer_->invalidate();
        // Dropping the timer releases the strong hold it had on the screen.
        timer_.reset();
        if (label) {
            label->setText(kSendCodeText);
            label->setBackgroundColor(themeColor());
            label->setUserInteractionEnabled(true);
        }
        return;
    }
    // Writes one less than it read, e.g. 37 becomes "36秒后再获取".
    label->setText(foundation::Format::format("%zd秒后再获取", left - 1));
}

void RegisterController::nextAction() {
    // Direct registration only in binding mode with both gender and nickname from the platform.
    // Every other case pushes profile completion.
    if (isBinding() && filled(gender_) && filled(userName_)) {
        userPhoneRegister();
        return;
    }
    // The texts go on as typed, together with the acceptance.
    auto next = WriteInViewController::make(SignInLayout::typedText(phoneTextField()),
                                            SignInLayout::typedText(codeTextField()),
                                            SignInLayout::typedText(PSWTextField()), accept_,
                                            SignInLayout::typedText(extendCodeTextField()));
    if (auto nav = navigationController()) nav->pushViewController(next, true);
}

void RegisterController::userPhoneRegister() {
    showWaiting();
    // The view stops taking touches while the request runs. Only the failure reply turns them back
    // on; on success the completion takes over the screen.
    if (auto v = viewIfLoaded()) v->setUserInteractionEnabled(false);
    // Always sent with the binding type, carrying the platform id, nickname, gender, icon,
    // invitation code and acceptance.
    auto request = RegisterResuestModel::modelWithPhone(
        SignInLayout::typedText(phoneTextField()), SignInLayout::typedText(codeTextField()),
        SignInLayout::typedText(PSWTextField()), openId_, RegisterResuestModel::kTypeBinding,
        userName_, gender_, iconUrl_, SignInLayout::typedText(extendCodeTextField()), accept_);
    // Held until the answer: once the server accepted, the completion must run.
    auto self = sharedSelf<RegisterController>();
    UserAccountViewModel::make()->userRegister(
        std::move(request),
        [self](bool) { SignInCompletion::start(self, SignInCompletion::kPhoneBinding); },
        [self](const std::optional<std::string>& message) {
            self->hideWaiting();
            if (auto v = self->viewIfLoaded()) {
                v->endEditing(true);
                v->setUserInteractionEnabled(true);
            }
            self->showFailure(message);
        });
}

void RegisterController::loginTXIM() {
    SignInCompletion::loginTXIM(sharedSelf<RegisterController>(), SignInCompletion::kPhoneBinding);
}

void RegisterController::teardown() {
    // Stops the countdown before the base class tears down.
    if (timer_) timer_->invalidate();
    BaseViewController::teardown();
}

}  // namespace shell
