/*
 * Shows the registration screen that collects a nickname and a gender, then registers using the
 * phone, code, password, agreement flag and extend code handed to make. registerLayout describes
 * the views under kLayoutName together with their outlet and action names. viewDidLoad styles the
 * views and wires the segment, and the confirm button builds a RegisterResuestModel and passes it
 * to a fresh UserAccountViewModel. On success SignInCompletion takes over with kProfileCompletion.
 * On failure the screen becomes usable again and shows the message. gender_ is reset to the male
 * code at load and is changed only by the segment.
 */
#include "shell/WriteInViewController.h"

#include <utility>

#include "models/shell/RegisterResuestModel.h"
#include "shell/SignInCompletion.h"
#include "shell/SignInLayout.h"
#include "shell/UserAccountViewModel.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace shell {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// Sizes are in points. kFieldTop, kSegmentTop and kButtonTop are the gaps below the view placed
// above each element.
constexpr double kMargin = 30;
constexpr double kTopViewHeight = 60;
constexpr double kIntroFontSize = 14;
constexpr double kFieldTop = 10;
constexpr double kSegmentTop = 24;
constexpr double kSegmentWidth = 160;
constexpr double kSegmentHeight = 32;
constexpr double kButtonTop = 40;

}  // namespace

std::shared_ptr<WriteInViewController> WriteInViewController::make(
    std::optional<std::string> phone, std::optional<std::string> code,
    std::optional<std::string> psw, bool accept, std::optional<std::string> extendCode) {
    // The values are stored on the new screen and are read only when confirm is tapped.
    auto screen = foundation::Object::create<WriteInViewController>();
    screen->phone_ = std::move(phone);
    screen->code_ = std::move(code);
    screen->psw_ = std::move(psw);
    screen->accept_ = accept;
    screen->extendCode_ = std::move(extendCode);
    return screen;
}

WriteInViewController::WriteInViewController() {
    // This name must stay equal to the action the layout binds the confirm button to in
    // registerLayout.
    defineAction("confirmButtonClicked:", [this](ui::Control&) { confirmButtonClicked(); });
}

void WriteInViewController::registerLayout() {
    // The outlet names given inside must match the names the accessors below look up.
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto root = SignInLayout::rootView(b);

        auto top = ui::View::make();
        // A light grey band, 245 on each channel.
        top->setBackgroundColor(ui::Color::rgb(245 / 255.0, 245 / 255.0, 245 / 255.0));
        root->addSubview(top);
        LayoutConstraintMaker::make(top, [](LayoutConstraintMaker& make) {
            make.horizontalEdges().equalToSuperview();
            make.top().equalTo(0);
            make.height().equalTo(kTopViewHeight);
        });
        auto intro = ui::Label::make();
        intro->setText(kIntroText);
        intro->setFont(ui::Font::systemFont(kIntroFontSize));
        intro->setTextColor(SignInLayout::captionColor());
        top->addSubview(intro);
        LayoutConstraintMaker::make(intro, [](LayoutConstraintMaker& make) {
            make.left().equalTo(kMargin);
            make.centerY().equalToSuperview();
        });
        b.namedOutlet("topView", top);

        auto name = SignInLayout::field(kNamePlaceholder);
        auto nameLine = SignInLayout::placeField(root, name, top, kFieldTop, kMargin);
        b.namedOutlet("userNameLabel", name);

        auto gender = ui::SegmentedControl::make({kMaleTitle, kFemaleTitle});
        root->addSubview(gender);
        LayoutConstraintMaker::make(gender, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(kMargin);
            // The segment is placed below the line returned by placeField under the name field, so
            // it follows that field when the field moves.
            make.top().equalTo(nameLine, LayoutAttribute::Bottom).offset(kSegmentTop);
            make.width().equalTo(kSegmentWidth);
            make.height().equalTo(kSegmentHeight);
        });
        b.namedOutlet("genderSegment", gender);

        auto confirm = SignInLayout::filledButton(kConfirmTitle, "confirmButton");
        SignInLayout::placeWideButton(root, confirm, gender, kButtonTop, kMargin);
        b.namedOutlet("confirmButton", confirm);
        b.action(confirm, ui::ControlEvent::TouchUpInside, "confirmButtonClicked:");
    });
}

std::shared_ptr<ui::TextField> WriteInViewController::userNameLabel() const {
    return outlet<ui::TextField>("userNameLabel");
}

std::shared_ptr<ui::SegmentedControl> WriteInViewController::genderSegment() const {
    return outlet<ui::SegmentedControl>("genderSegment");
}

std::shared_ptr<ui::Button> WriteInViewController::confirmButton() const {
    return outlet<ui::Button>("confirmButton");
}

std::shared_ptr<ui::View> WriteInViewController::topView() const {
    return outlet<ui::View>("topView");
}

void WriteInViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    SignInLayout::roundCorners({confirmButton()}, kCornerRadius);
    if (auto segment = genderSegment()) {
        segment->setTintColor(themeColor());
        // Index 0 is the male title. This matches the male code set below and the index-0 test in
        // segmentValueChanged.
        segment->setSelectedSegmentIndex(0);
        segment->setBackgroundColor(ui::Color::white());
        segment->setFont(ui::Font::systemFont(kSegmentFontSize));
        segment->addTarget(sharedSelf<WriteInViewController>(),
                           &WriteInViewController::segmentValueChanged,
                           ui::ControlEvent::ValueChanged);
    }
    // It is set even when there is no segment, so an untouched form sends the male code.
    gender_ = kMaleCode;
}

void WriteInViewController::segmentValueChanged() {
    auto segment = genderSegment();
    // Any index other than 0, and a missing segment, give the female code.
    gender_ = segment && segment->selectedSegmentIndex() == 0 ? kMaleCode : kFemaleCode;
}

void WriteInViewController::confirmButtonClicked() {
    // The waiting indicator and the disabled view stop a second tap from sending a second
    // registration. Only the failure block turns interaction back on; after success it stays off
    // while the completion runs. When the view is not loaded, neither step happens.
    if (auto v = viewIfLoaded()) {
        v->endEditing(true);
        showWaiting();
        v->setUserInteractionEnabled(false);
    }
    // The name is read at tap time and also stored, so userName_ holds the name that was last
    // sent.
    userName_ = SignInLayout::typedText(userNameLabel());
    // The values given to make are joined with the name and gender read now, and the two nullopt
    // slots stay empty.
    auto request = RegisterResuestModel::modelWithPhone(
        phone_, code_, psw_, std::nullopt, RegisterResuestModel::kTypePhone, userName_, gender_,
        std::nullopt, extendCode_, accept_);
    // Held until the answer: once the server accepted, the completion must run.
    auto self = sharedSelf<WriteInViewController>();
    // The check failures, such as an empty nickname, also reach the failure block, on a later
    // turn, so the hiding always follows the showing above.
    UserAccountViewModel::make()->userRegister(
        std::move(request),
        [self](bool) { SignInCompletion::start(self, SignInCompletion::kProfileCompletion); },
        [self](const std::optional<std::string>& message) {
            // This undoes the two steps taken at the tap.
            self->hideWaiting();
            if (auto v = self->viewIfLoaded()) v->setUserInteractionEnabled(true);
            self->showFailure(message);
        });
}

// This reaches the same completion flow as a successful registration, with the same
// kProfileCompletion kind, but through SignInCompletion's loginTXIM entry and without registering
// first.
void WriteInViewController::loginTXIM() {
    SignInCompletion::loginTXIM(sharedSelf<WriteInViewController>(),
                                SignInCompletion::kProfileCompletion);
}

// The touch set is ignored. Any such touch ends editing in the whole view, which the true argument
// forces.
void WriteInViewController::touchesBegan(const ui::TouchSet&) {
    // Only touches no field took arrive here.
    if (auto v = viewIfLoaded()) v->endEditing(true);
}

}  // namespace shell
