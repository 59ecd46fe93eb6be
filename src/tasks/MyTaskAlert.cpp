/*
 * Builds and fills the viewer's in-room task card. registerLayout adds a builder to the shared
 * layout registry; it makes the card at screen width and 161 high with four labels and a button,
 * names them as outlets and wires the button's touch to "enterButtonClick:". load registers that
 * builder when it is missing and then inflates the card. setTaskInfo keeps the task and writes its
 * texts, the button hands the status number to enterAction, and layoutSubviews places every part
 * from whatever bounds the room gives.
 */
#include "tasks/MyTaskAlert.h"

#include <algorithm>

#include "foundation/Format.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/CommonView.h"
#include "shell/ViewFrameChange.h"
#include "tasks/TaskVocabulary.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"

namespace tasks {

namespace {

// Only the starting height; layoutSubviews works from the card's current bounds, so a room that
// resizes the card moves the button with it.
constexpr double kDefaultHeight = 161;
constexpr double kInset = 15;
constexpr double kLineHeight = 22;
constexpr double kStateWidth = 60;
constexpr double kButtonWidth = 90;
constexpr double kButtonHeight = 32;
constexpr const char* kDarkColor = "282828";
constexpr const char* kGreyColor = "9c9c9c";

}  // namespace

void MyTaskAlert::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto card = b.topLevel(foundation::Object::create<MyTaskAlert>(
            ui::Rect{0, 0, ui::Screen::main().size().width, kDefaultHeight}));
        card->setBackgroundColor(ui::Color::white());
        const ui::Color dark = shell::ColorHex::hexStringToColor(kDarkColor);
        auto title = b.add(shell::CommonView::makeLabelFont(16, dark, ui::TextAlignment::Left));
        auto state = b.add(shell::CommonView::makeLabelFont(
            13, shell::BaseViewController::themeColor(), ui::TextAlignment::Right));
        auto reward = b.add(shell::CommonView::makeLabelFont(
            14, shell::BaseViewController::themeColor(), ui::TextAlignment::Left));
        auto content = b.add(shell::CommonView::makeLabelFont(
            13, shell::ColorHex::hexStringToColor(kGreyColor), ui::TextAlignment::Left));
        content->setNumberOfLines(2);
        auto enter = b.add(ui::Button::make(ui::Button::Type::Custom));
        enter->setTitleColor(dark);
        enter->titleLabel()->setFont(ui::Font::systemFont(14));
        // The accessors look each part up by these same names, so renaming one here leaves its
        // accessor finding nothing; every caller in this file checks for that.
        b.outletSubviews(card, *card,
                         {{"titleLabel", title},
                          {"stateLabel", state},
                          {"rewardLabel", reward},
                          {"contentLabel", content},
                          {"enterButton", enter}});
        // This selector must match the one the constructor registers with defineAction, or the tap
        // is not routed to enterButtonClick.
        b.action(enter, ui::ControlEvent::TouchUpInside, card, "enterButtonClick:");
    });
}

void MyTaskAlert::unregisterLayout() {
    ui::LayoutRegistry::shared().remove(kLayoutName);
}

std::shared_ptr<MyTaskAlert> MyTaskAlert::load() {
    // A registration made earlier, for example by registerLayout at startup, is kept rather than
    // replaced.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<MyTaskAlert>();
}

MyTaskAlert::MyTaskAlert(const ui::Rect& frame) : live::RoomTaskCardPopup(frame) {
    defineAction("enterButtonClick:", [this](ui::Control&) { enterButtonClick(); });
}

std::shared_ptr<ui::Label> MyTaskAlert::titleLabel() const {
    return outlet<ui::Label>("titleLabel");
}
std::shared_ptr<ui::Label> MyTaskAlert::rewardLabel() const {
    return outlet<ui::Label>("rewardLabel");
}
std::shared_ptr<ui::Label> MyTaskAlert::stateLabel() const {
    return outlet<ui::Label>("stateLabel");
}
std::shared_ptr<ui::Label> MyTaskAlert::contentLabel() const {
    return outlet<ui::Label>("contentLabel");
}
std::shared_ptr<ui::Button> MyTaskAlert::enterButton() const {
    return outlet<ui::Button>("enterButton");
}

// The border is drawn here rather than in the builder, and it is skipped when the layout supplied
// no button.
void MyTaskAlert::awakeFromNib() {
    if (auto enter = enterButton()) {
        enter->layer()->setCornerRadius(kCornerRadius);
        enter->layer()->setBorderWidth(kBorderWidth);
        enter->layer()->setBorderColor(shell::ColorHex::hexStringToColor(kBorderColor));
    }
}

void MyTaskAlert::setTaskInfo(const RoomTaskInfo& task) {
    taskInfo_ = task;
    if (auto l = titleLabel()) l->setText(task.title.value_or(""));
    // Server texts are arguments, never the format.
    if (auto l = rewardLabel())
        l->setText(foundation::Format::format("%@Q码", task.rewardAmt.value_or("")));
    if (auto l = contentLabel()) l->setText(task.content.value_or(""));
    if (auto l = stateLabel()) l->setText(roomTaskStatusText(task.status));
    if (auto button = enterButton()) {
        // Status number 1 (waiting) offers cancelling; 2 and every other value offer confirming
        // the reward, matching what the room does with the same number.
        button->setTitle(std::string(statusNumber(task.status) == 1 ? kCancelTitle : kRewardTitle));
    }
}

void MyTaskAlert::enterButtonClick() {
    // With no action set, a tap does nothing.
    if (!enterAction()) return;
    // A copy: the room may close the card (and drop the block) while it runs.
    const auto action = enterAction();
    // Before any setTaskInfo call the action still runs, with statusNumber of an empty status.
    action(statusNumber(taskInfo_ ? taskInfo_->status : std::nullopt));
}

void MyTaskAlert::layoutSubviews() {
    live::RoomTaskCardPopup::layoutSubviews();
    const ui::Size size = bounds().size;
    // Worked example at width 375 and height 161: textWidth is 345. The state label sits at x 300
    // and is 60 wide. The title is 285 wide, the reward is at y 41 and the content at y 67 with
    // height 40. The button sits at x 270, y 114. The max calls keep sizes and the button's y from
    // going negative when the bounds are smaller than the parts.
    const double textWidth = std::max(0.0, size.width - 2 * kInset);
    if (auto l = stateLabel())
        l->setFrame({size.width - kInset - kStateWidth, kInset, kStateWidth, kLineHeight});
    if (auto l = titleLabel())
        l->setFrame({kInset, kInset, std::max(0.0, textWidth - kStateWidth), kLineHeight});
    if (auto l = rewardLabel())
        l->setFrame({kInset, kInset + kLineHeight + 4, textWidth, kLineHeight});
    if (auto l = contentLabel())
        l->setFrame({kInset, kInset + 2 * (kLineHeight + 4), textWidth, 2 * kLineHeight - 4});
    if (auto button = enterButton()) {
        button->setFrame({size.width - kInset - kButtonWidth,
                          std::max(0.0, size.height - kInset - kButtonHeight), kButtonWidth,
                          kButtonHeight});
    }
}

}  // namespace tasks
