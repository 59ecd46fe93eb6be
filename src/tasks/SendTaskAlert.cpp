/*
 * Builds the popup form registered as kLayoutName: a heading, three captioned text fields for
 * title, content and reward, and cancel and send buttons. load registers the layout on first use
 * and makes the view from it. awakeFromNib then styles the buttons and the form, and
 * layoutSubviews places everything in rows from the top. setAmtCount shows a suggested amount as
 * the reward placeholder. Sending checks the fields in a fixed order and then gives a
 * SendTaskInRoom to enterAction; cancelling calls cancelAction.
 */
#include "tasks/SendTaskAlert.h"

#include <algorithm>
#include <tuple>

#include "models/tasks/SendTaskInRoom.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/CommonView.h"
#include "shell/StringUtil.h"
#include "shell/ViewFrameChange.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace tasks {

namespace {

// The default form is the screen width minus 30 wide and 230 high. In layoutSubviews the heading
// runs from 10 to 34, and the field rows start at 42, 80 and 118. The buttons then sit at max(156,
// 230 - 15 - 36) = 179.
constexpr double kDefaultInset = 30;
constexpr double kSendDefaultHeight = 230;
constexpr double kSendInset = 15;
constexpr double kHeadingTop = 10;
constexpr double kHeadingHeight = 24;
constexpr double kFieldHeight = 30;
constexpr double kFieldGap = 8;
constexpr double kSendButtonHeight = 36;
constexpr double kCaptionWidth = 44;
constexpr const char* kHeading = "向主播点播";
constexpr const char* kTitlePlaceholder = "想看主播表演什么";
constexpr const char* kContentPlaceholder = "说说具体的要求";
constexpr const char* kSendDarkColor = "282828";
constexpr const char* kFieldColor = "f4f4f4";

}  // namespace

void SendTaskAlert::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The form itself is a SendTaskAlert, so all outlets and actions below are bound on it.
        auto form = b.topLevel(foundation::Object::create<SendTaskAlert>(
            ui::Rect{0, 0, ui::Screen::main().size().width - kDefaultInset, kSendDefaultHeight}));
        form->setBackgroundColor(ui::Color::white());
        const ui::Color dark = shell::ColorHex::hexStringToColor(kSendDarkColor);
        auto heading = b.add(ui::Label::make());
        heading->setText(kHeading);
        heading->setFont(ui::Font::boldSystemFont(15));
        heading->setTextColor(dark);
        heading->setTextAlignment(ui::TextAlignment::Center);
        form->addSubview(heading);
        b.outlet(form, "headingLabel", heading);

        // The reward placeholder starts empty and is filled later by setAmtCount.
        const std::tuple<const char*, const char*, const char*> fields[] = {
            {"titleTextField", "标题", kTitlePlaceholder},
            {"contentTextField", "内容", kContentPlaceholder},
            {"rewardTextField", "奖励", ""}};
        for (const auto& [name, captionText, placeholder] : fields) {
            auto caption =
                b.add(shell::CommonView::makeLabelFont(14, dark, ui::TextAlignment::Left));
            caption->setText(captionText);
            form->addSubview(caption);
            // The "<field>Caption" name is the key that layoutSubviews uses to find each caption.
            b.outlet(form, std::string(name) + "Caption", caption);
            auto field = b.add(ui::TextField::make());
            field->setPlaceholder(placeholder);
            field->setFont(ui::Font::systemFont(14));
            field->setBackgroundColor(shell::ColorHex::hexStringToColor(kFieldColor));
            form->addSubview(field);
            b.namedOutlet(form, name, field);
        }
        // These action names must match the ones defineAction registers in the constructor.
        const std::tuple<const char*, const char*, const char*> buttons[] = {
            {"cancelButton", "取消", "cancelButtonClick:"},
            {"enterButton", "发送", "enterButtonClick:"}};
        for (const auto& [name, title, action] : buttons) {
            auto button = b.add(ui::Button::make(ui::Button::Type::Custom));
            button->setTitle(std::string(title));
            button->setTitleColor(dark);
            button->titleLabel()->setFont(ui::Font::systemFont(15));
            form->addSubview(button);
            b.namedOutlet(form, name, button);
            // Each action targets the form. The form's constructor has already run in create at
            // 768, so both actions are defined by this point.
            b.action(button, ui::ControlEvent::TouchUpInside, form, action);
        }
    });
}

void SendTaskAlert::unregisterLayout() {
    // After removal, the next call to load registers the layout again.
    ui::LayoutRegistry::shared().remove(kLayoutName);
}

std::shared_ptr<SendTaskAlert> SendTaskAlert::load() {
    // The layout is registered on demand, so load works without an earlier call to registerLayout.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<SendTaskAlert>();
}

SendTaskAlert::SendTaskAlert(const ui::Rect& frame) : live::RoomTaskFormPopup(frame) {
    defineAction("cancelButtonClick:", [this](ui::Control&) { cancelButtonClick(); });
    defineAction("enterButtonClick:", [this](ui::Control&) { enterButtonClick(); });
}

std::shared_ptr<ui::TextField> SendTaskAlert::titleTextField() const {
    return outlet<ui::TextField>("titleTextField");
}
std::shared_ptr<ui::TextField> SendTaskAlert::contentTextField() const {
    return outlet<ui::TextField>("contentTextField");
}
std::shared_ptr<ui::TextField> SendTaskAlert::rewardTextField() const {
    return outlet<ui::TextField>("rewardTextField");
}
std::shared_ptr<ui::Button> SendTaskAlert::cancelButton() const {
    return outlet<ui::Button>("cancelButton");
}
std::shared_ptr<ui::Button> SendTaskAlert::enterButton() const {
    return outlet<ui::Button>("enterButton");
}

void SendTaskAlert::awakeFromNib() {
    for (const auto& button : {cancelButton(), enterButton()}) {
        // A missing button is skipped.
        if (!button) continue;
        button->layer()->setCornerRadius(kCornerRadius);
        button->layer()->setBorderWidth(kBorderWidth);
        button->layer()->setBorderColor(shell::ColorHex::hexStringToColor(kBorderColor));
    }
    layer()->setCornerRadius(kCornerRadius);
    layer()->setBorderWidth(0);
    // The reward field gets a decimal keypad.
    if (auto reward = rewardTextField())
        reward->setKeyboardType(ui::TextInput::KeyboardType::DecimalPad);
}

void SendTaskAlert::setAmtCount(const std::optional<std::string>& amount) {
    amtCount_ = amount;
    // With no amount, the placeholder is cleared.
    if (auto reward = rewardTextField()) reward->setPlaceholder(amount.value_or(""));
}

std::optional<std::string> SendTaskAlert::errorText() const {
    const auto textOf = [](const std::shared_ptr<ui::TextField>& field) {
        return field ? field->text() : std::string();
    };
    // Checks run in order: title, content, empty reward, then the amount format, and the first
    // failure is returned. A missing field reads as empty. For example, a filled title with empty
    // content gives kNoContentText even when the reward is also invalid.
    if (textOf(titleTextField()).empty()) return kNoTitleText;
    if (textOf(contentTextField()).empty()) return kNoContentText;
    const std::string reward = textOf(rewardTextField());
    if (reward.empty()) return kNoRewardText;
    if (!shell::StringUtil::checkTheAmount(reward)) return kBadRewardText;
    return std::nullopt;
}

void SendTaskAlert::cancelButtonClick() {
    if (!cancelAction()) return;
    // A copy is taken before the call, as in enterButtonClick.
    const auto action = cancelAction();
    action();
}

void SendTaskAlert::enterButtonClick() {
    if (const auto fault = errorText()) {
        // The fault is toasted on the window, and enterAction is not called.
        shell::BaseViewController::toastFrom(*this, *fault,
                                             shell::BaseViewController::WithoutScreen::OnWindow);
        return;
    }
    // Without an enter block, a valid form does nothing.
    if (!enterAction()) return;
    SendTaskInRoom request;
    // errorText has already found all three fields, since a missing one reads as empty and fails
    // the check.
    request.title = titleTextField()->text();
    request.content = contentTextField()->text();
    request.rewardAmt = rewardTextField()->text();
    // A copy: the room may close the form (and drop the block) while it runs.
    const auto action = enterAction();
    action(request);
}

void SendTaskAlert::layoutSubviews() {
    live::RoomTaskFormPopup::layoutSubviews();
    const ui::Size size = bounds().size;
    // Widths are clamped at 0 for a form narrower than both insets.
    const double width = std::max(0.0, size.width - 2 * kSendInset);
    if (auto heading = outlet<ui::Label>("headingLabel"))
        heading->setFrame({kSendInset, kHeadingTop, width, kHeadingHeight});
    // The first row starts at 10 + 24 + 8 = 42, and each later row is 38 lower.
    double y = kHeadingTop + kHeadingHeight + kFieldGap;
    for (const auto& name : {"titleTextField", "contentTextField", "rewardTextField"}) {
        if (auto caption = outlet<ui::Label>(std::string(name) + "Caption")) {
            caption->setFrame({kSendInset, y, kCaptionWidth, kFieldHeight});
        }
        if (auto field = outlet<ui::TextField>(name)) {
            field->setFrame(
                {kSendInset + kCaptionWidth, y, std::max(0.0, width - kCaptionWidth), kFieldHeight});
        }
        y += kFieldHeight + kFieldGap;
    }
    // Two buttons with one inset between them. On a 375-point screen the form is 345 wide and
    // width is 315, so each button is (315 - 15) / 2 = 150 wide: cancel at x 15 and enter at x
    // 180.
    const double buttonWidth = std::max(0.0, (width - kSendInset) / 2);
    // Buttons sit near the bottom, but never above the last field row.
    const double buttonTop = std::max(y, size.height - kSendInset - kSendButtonHeight);
    if (auto cancel = cancelButton())
        cancel->setFrame({kSendInset, buttonTop, buttonWidth, kSendButtonHeight});
    if (auto enter = enterButton())
        enter->setFrame({2 * kSendInset + buttonWidth, buttonTop, buttonWidth, kSendButtonHeight});
}

}  // namespace tasks
