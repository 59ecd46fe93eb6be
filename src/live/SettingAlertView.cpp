/*
 * Builds and runs the host's room settings dialog. registerLayout describes the view tree once
 * under a layout name, and load uses it to make instances. Named outlets connect the fields,
 * switches and buttons, and action names are bound to methods in the constructor. awakeFromNib
 * styles the loaded views and adds the threshold label and arrow inside the reward button.
 * setSetInfo fills the form from a record. enterAction validates the form through getErrorInfo and
 * hands a new record to the enter callback, while the threshold menu either writes a preset into
 * the label or swaps the button for a typed field.
 */
#include "live/SettingAlertView.h"

#include <cstdlib>

#include "foundation/Format.h"
#include "foundation/Utf16.h"
#include "shell/ColorHex.h"
#include "shell/StringUtil.h"
#include "shell/ViewFrameChange.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/ToastView.h"
#include "widgets/RLKDownMenuView.h"
#include "widgets/RLKSwitch.h"

namespace live {

namespace {

using shell::ColorHex;

// Layout in dialog points: captions sit on the left at x 20, fields start at x 110, and the bottom
// buttons sit at y 320.
constexpr double kCaptionX = 20;
constexpr double kCaptionWidth = 80;
constexpr double kFieldX = 110;
constexpr double kFieldWidth = 150;
constexpr double kRowHeight = 30;
constexpr double kSwitchWidth = 50;
constexpr double kSwitchHeight = 26;
constexpr double kRewardButtonWidth = 50;
constexpr double kRewardButtonHeight = 25;
constexpr double kButtonTop = 320;
constexpr double kButtonWidth = 110;
constexpr double kButtonHeight = 40;

// The rows from the top: the caption and the outlet that follows it.
struct Row {
    const char* caption;
    const char* outlet;
    double top;
};
constexpr Row kTicketRow{"门票价格", "ticketTextField", 55};
// Switch rows, 35 points apart, each with a caption and a right-aligned switch.
constexpr Row kSwitchRows[] = {
    {"允许试看", "trySeeSwitch", 95},
    {"接受点播", "catchSwitch", 130},
    {"弹窗提示", "notiSwitch", 165},
    {"房间密码", "secretSwitch", 200},
};
constexpr Row kPasswordRow{"密码", "roomPswTextField", 235};
constexpr Row kRewardRow{"奖励门槛", "rewardButton", 275};

// A price or threshold: "0" or up to ten digits without a leading zero, at most two decimals.
bool isAmount(const std::string& text) { return shell::StringUtil::checkTheAmount(text); }

// Text that is not a number gives 0. enterAction reads amounts only after getErrorInfo accepted
// them.
double amountOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// A missing outlet reads as empty text, which getErrorInfo rejects as an amount.
std::string textOf(const std::shared_ptr<ui::TextField>& field) { return field ? field->text() : std::string(); }

std::shared_ptr<ui::TextField> makeField(double top, const char* placeholder) {
    auto field = ui::TextField::make({kFieldX, top, kFieldWidth, kRowHeight});
    field->setFont(ui::Font::systemFont(13));
    field->setTextColor(ColorHex::hexStringToColor(SettingAlertView::kDarkColor));
    field->setPlaceholder(placeholder);
    field->setLeftView(ui::View::make({0, 0, 8, kRowHeight}));  // the text clear of the border
    field->setLeftViewMode(ui::TextField::ViewMode::Always);
    return field;
}

std::shared_ptr<ui::Button> makeBottomButton(const char* title, double x) {
    auto button = ui::Button::make(ui::Button::Type::Custom, {x, kButtonTop, kButtonWidth, kButtonHeight});
    button->setTitle(std::string(title));
    button->setTitleColor(ColorHex::hexStringToColor(SettingAlertView::kDarkColor));
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    return button;
}

// Takes a null view, so styling an outlet that failed to connect does nothing.
void roundWithBorder(const std::shared_ptr<ui::View>& view, double radius, double border, const char* color) {
    if (!view) return;
    view->layer()->setCornerRadius(radius);
    view->setClipsToBounds(true);
    view->layer()->setBorderWidth(border);
    view->layer()->setBorderColor(ColorHex::hexStringToColor(color));
}

}  // namespace

std::shared_ptr<SettingAlertView> SettingAlertView::load() {
    // The layout is registered at most once per registry; each load then builds a new dialog from
    // it.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<SettingAlertView>();
}

void SettingAlertView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto dialog = b.topLevel(foundation::Object::create<SettingAlertView>(ui::Rect{0, 0, kWidth, kHeight}));
        dialog->setBackgroundColor(ui::Color::white());
        // Adds a dark 13-point caption at x 20 for a row; the height follows the row's control.
        const auto caption = [&](const char* text, double top, double height) {
            auto label = b.add(ui::Label::make({kCaptionX, top, kCaptionWidth, height}));
            label->setText(std::string(text));
            label->setFont(ui::Font::systemFont(13));
            label->setTextColor(ColorHex::hexStringToColor(kDarkColor));
            dialog->addSubview(label);
        };

        auto heading = b.add(ui::Label::make({0, 15, kWidth, 24}));
        heading->setText("房间设置");
        heading->setFont(ui::Font::boldSystemFont(16));
        heading->setTextColor(ColorHex::hexStringToColor(kDarkColor));
        heading->setTextAlignment(ui::TextAlignment::Center);
        dialog->addSubview(heading);

        caption(kTicketRow.caption, kTicketRow.top, kRowHeight);
        auto ticket = b.add(makeField(kTicketRow.top, "0.00"));
        roundWithBorder(ticket, 5, 0.5, kGreyColor);
        dialog->addSubview(ticket);
        b.namedOutlet(dialog, kTicketRow.outlet, ticket);

        // Each switch is right-aligned: x = 280 − 20 − 50 = 210.
        for (const Row& row : kSwitchRows) {
            caption(row.caption, row.top, kSwitchHeight);
            auto toggle = b.add(widgets::RLKSwitch::make({kWidth - kCaptionX - kSwitchWidth, row.top, kSwitchWidth,
                                                          kSwitchHeight}));
            dialog->addSubview(toggle);
            b.namedOutlet(dialog, row.outlet, toggle);
        }

        caption(kPasswordRow.caption, kPasswordRow.top, kRowHeight);
        auto password = b.add(makeField(kPasswordRow.top, "4位密码"));
        dialog->addSubview(password);
        b.namedOutlet(dialog, kPasswordRow.outlet, password);

        caption(kRewardRow.caption, kRewardRow.top, kRowHeight);
        // Vertically centred in its row: 275 + (30 − 25) / 2 gives y 277.5.
        auto reward = b.add(ui::Button::make(
            ui::Button::Type::Custom,
            {kFieldX, kRewardRow.top + (kRowHeight - kRewardButtonHeight) / 2, kRewardButtonWidth, kRewardButtonHeight}));
        dialog->addSubview(reward);
        b.namedOutlet(dialog, kRewardRow.outlet, reward);
        // The typed threshold field fills the same row as the reward button and stays hidden until
        // "其他" is chosen.
        auto typed = b.add(makeField(kRewardRow.top, "奖励门槛"));
        roundWithBorder(typed, 5, 0.5, kGreyColor);
        typed->setHidden(true);
        dialog->addSubview(typed);
        b.namedOutlet(dialog, "rewardTextField", typed);

        auto cancel = b.add(makeBottomButton("取消", kCaptionX));
        // The bottom buttons mirror each other: cancel at x 20 and confirm at 280 − 20 − 110 =
        // 150.
        auto enter = b.add(makeBottomButton("确定", kWidth - kCaptionX - kButtonWidth));
        dialog->addSubview(cancel);
        dialog->addSubview(enter);
        b.namedOutlet(dialog, "cancelButton", cancel);
        b.namedOutlet(dialog, "enterButton", enter);

        // Action names are resolved against the names that the constructor defines for the dialog.
        b.action(reward, ui::ControlEvent::TouchUpInside, dialog, "rewardButtonAction:");
        b.action(cancel, ui::ControlEvent::TouchUpInside, dialog, "cancelAction:");
        b.action(enter, ui::ControlEvent::TouchUpInside, dialog, "enterAction:");
    });
}

const std::vector<std::string>& SettingAlertView::thresholdTitles() {
    static const std::vector<std::string> titles{"10", "100", "500", kOtherThreshold};
    return titles;
}

// Trims trailing zeros after two decimals: 12.5 gives "12.50", then "12.5"; 100 gives "100". Only
// a text containing a point is trimmed, and the point itself goes once nothing follows it. A small
// negative such as -0.001 rounds to "-0" and is shown as "0".
std::string SettingAlertView::thresholdText(double amount) {
    std::string text = foundation::Format::format("%.2f", amount);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// Each accessor looks its view up by outlet name and may return null, so callers check.
std::shared_ptr<ui::TextField> SettingAlertView::ticketTextField() const { return outlet<ui::TextField>("ticketTextField"); }
std::shared_ptr<widgets::RLKSwitch> SettingAlertView::trySeeSwitch() const { return outlet<widgets::RLKSwitch>("trySeeSwitch"); }
std::shared_ptr<widgets::RLKSwitch> SettingAlertView::catchSwitch() const { return outlet<widgets::RLKSwitch>("catchSwitch"); }
std::shared_ptr<widgets::RLKSwitch> SettingAlertView::notiSwitch() const { return outlet<widgets::RLKSwitch>("notiSwitch"); }
std::shared_ptr<widgets::RLKSwitch> SettingAlertView::secretSwitch() const { return outlet<widgets::RLKSwitch>("secretSwitch"); }
std::shared_ptr<ui::TextField> SettingAlertView::roomPswTextField() const { return outlet<ui::TextField>("roomPswTextField"); }
std::shared_ptr<ui::Button> SettingAlertView::rewardButton() const { return outlet<ui::Button>("rewardButton"); }
std::shared_ptr<ui::TextField> SettingAlertView::rewardTextField() const { return outlet<ui::TextField>("rewardTextField"); }
std::shared_ptr<ui::Button> SettingAlertView::cancelButton() const { return outlet<ui::Button>("cancelButton"); }
std::shared_ptr<ui::Button> SettingAlertView::enterButton() const { return outlet<ui::Button>("enterButton"); }

SettingAlertView::SettingAlertView(const ui::Rect& frame) : RoomSettingsDialog(frame) {
    // Binds the layout's action names to this dialog's methods.
    defineAction("cancelAction:", [this](ui::Control&) { cancelAction(); });
    defineAction("enterAction:", [this](ui::Control&) { enterAction(); });
    defineAction("rewardButtonAction:", [this](ui::Control&) { rewardButtonAction(); });
}

void SettingAlertView::awakeFromNib() {
    // Styling waits until the outlets are connected, so every lookup below can find its view.
    layer()->setCornerRadius(8);
    setClipsToBounds(true);
    layer()->setBorderWidth(0);
    for (const auto& toggle : {trySeeSwitch(), catchSwitch(), notiSwitch(), secretSwitch()}) {
        if (!toggle) continue;
        toggle->setOnTintColor(ColorHex::hexStringToColor(kSwitchOnTint));
        toggle->setOffTintColor(ColorHex::hexStringToColor(kSwitchOffTint));
        toggle->setOnBackgroundColor(ColorHex::hexStringToColor(kSwitchOnBackground));
        toggle->setOffBackgroundColor(ColorHex::hexStringToColor(kSwitchOffBackground));
        toggle->setTintColor(ColorHex::hexStringToColor(kSwitchTint));
    }
    roundWithBorder(cancelButton(), 5, 1.5, kDarkColor);
    roundWithBorder(enterButton(), 5, 1.5, kDarkColor);
    roundWithBorder(roomPswTextField(), 5, 0.5, kGreyColor);
    auto reward = rewardButton();
    roundWithBorder(reward, 5, 1, kGreyColor);
    if (!reward) return;
    const double height = reward->bounds().height();
    // The threshold label and arrow are added inside the reward button, sized to its height, and
    // start at the default threshold.
    rewardLabel_ = ui::Label::make({0, 0, kRewardLabelWidth, height});
    rewardLabel_->setText(std::string(kDefaultThreshold));
    rewardLabel_->setTextColor(ColorHex::hexStringToColor(kDarkColor));
    rewardLabel_->setTextAlignment(ui::TextAlignment::Center);
    rewardLabel_->setFont(ui::Font::systemFont(12));
    rewardLabel_->setAccessibilityIdentifier("rewardLabel");
    reward->addSubview(rewardLabel_);
    // The arrow sits right after the label and is centred vertically: a 25-point button puts it at
    // x 35, y 9.
    rewardImage_ = ui::ImageView::make({rewardLabel_->frame().maxX(), (height - kRewardImageHeight) / 2,
                                        kRewardImageWidth, kRewardImageHeight});
    // The shared arrow is drawn white for red buttons; on this white dialog it takes the text's colour.
    auto arrow = ui::Image::named("downTriangle");
    // A missing image is set as is, leaving the view empty.
    rewardImage_->setImage(arrow ? arrow->withTint(ColorHex::hexStringToColor(kDarkColor)) : arrow);
    reward->addSubview(rewardImage_);
}

void SettingAlertView::setSetInfo(const RoomSetInfo& info) {
    setInfo_ = info;
    // Switches are set with animation. The price always gets two decimals, and a record without a
    // password empties the field.
    if (auto field = ticketTextField()) field->setText(foundation::Format::format("%.2f", info.ticketPrice));
    if (auto toggle = trySeeSwitch()) toggle->setOn(info.isTrySee, true);
    if (auto toggle = notiSwitch()) toggle->setOn(info.isShowDialog, true);
    if (auto toggle = catchSwitch()) toggle->setOn(info.isAcceptTask, true);
    if (auto toggle = secretSwitch()) toggle->setOn(info.secret, true);
    if (auto field = roomPswTextField()) field->setText(info.secretNumber.value_or(""));
    if (rewardLabel_) rewardLabel_->setText(thresholdText(info.minRewardAmt));
}

bool SettingAlertView::isFreeEntry() const {
    auto typed = rewardTextField();
    // The typed field shows only after "其他" was chosen, and it is never hidden again.
    return typed && !typed->isHidden();
}

std::optional<std::string> SettingAlertView::getErrorInfo() const {
    // Checks run in order: ticket price, then the password (only with its switch on), then the
    // threshold from whichever control shows. The first failure is returned.
    if (!isAmount(textOf(ticketTextField()))) return std::string(kTicketError);
    auto secret = secretSwitch();
    // The password's length is counted in characters (code points), not bytes.
    if (secret && secret->isOn() &&
        foundation::Utf16::toUtf32(textOf(roomPswTextField())).size() != kPasswordLength) {
        return std::string(kPasswordError);
    }
    if (!isFreeEntry()) {
        if (!isAmount(rewardLabel_ ? rewardLabel_->text() : std::string())) return std::string(kChosenThresholdError);
    } else if (!isAmount(textOf(rewardTextField()))) {
        return std::string(kTypedThresholdError);
    }
    return std::nullopt;
}

void SettingAlertView::cancelAction() {
    // Nothing happens when no cancel callback is set; the dialog never closes itself.
    if (auto block = cancel()) block();
}

void SettingAlertView::enterAction() {
    // Without an enter callback the form is not even checked.
    if (!enter()) return;
    if (auto error = getErrorInfo()) {
        toastOnRoomScreen(*error);
        // Ends editing so the keyboard does not cover the error toast.
        endEditing(true);
        return;
    }
    RoomSetInfo edited;
    const auto isOn = [](const std::shared_ptr<widgets::RLKSwitch>& toggle) { return toggle && toggle->isOn(); };
    edited.isTrySee = isOn(trySeeSwitch());
    edited.isShowDialog = isOn(notiSwitch());
    edited.isAcceptTask = isOn(catchSwitch());
    edited.secret = isOn(secretSwitch());
    // The threshold comes from the typed field in free entry, otherwise from the label holding the
    // chosen preset.
    edited.minRewardAmt = amountOf(isFreeEntry() ? textOf(rewardTextField()) : rewardLabel_->text());
    edited.ticketPrice = amountOf(textOf(ticketTextField()));
    // Sent also with the switch off; an empty field stays unset, as a record without one came in.
    if (auto password = textOf(roomPswTextField()); !password.empty()) edited.secretNumber = password;
    // A copy: the callback may replace itself while it runs.
    auto block = enter();
    block(edited);
}

void SettingAlertView::rewardButtonAction() {
    auto reward = rewardButton();
    if (!reward) return;
    const ui::Size screen = ui::Screen::main().size();
    // Places the menu just under the reward button in screen coordinates, assuming the dialog is
    // centred on the screen. On a 375 x 667 screen the button (x 110, maxY 302.5) puts the menu at
    // {157.5, 443.5, 50, 100}.
    const ui::Rect frame{(screen.width - kWidth) / 2 + reward->frame().origin.x,
                         (screen.height - kHeight) / 2 + reward->frame().maxY(), reward->frame().width(), kMenuHeight};
    widgets::RLKDownMenuView::showMenuWithFrame(frame, thresholdTitles(),
                                                weakly(&SettingAlertView::chooseThreshold));
}

void SettingAlertView::chooseThreshold(long index, const std::string& title) {
    // An index outside the four titles is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= thresholdTitles().size()) return;
    if (title != kOtherThreshold) {
        if (rewardLabel_) rewardLabel_->setText(title);
        return;
    }
    // The swap to free entry is one-way for the dialog's life.
    if (auto reward = rewardButton()) reward->setHidden(true);
    if (auto typed = rewardTextField()) typed->setHidden(false);
}

void SettingAlertView::toastOnRoomScreen(const std::string& text) {
    auto target = roomScreenView();
    // Without a room screen view the toast shows on the dialog itself.
    ui::ToastView::makeToast(target ? target : sharedSelf<ui::View>(), text);
}

}  // namespace live
