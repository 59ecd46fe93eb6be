/*
 * Registers and drives the host's in-room task list row. registerLayout stores a builder under
 * kLayoutName that makes the cell at screen width and row height. It adds the avatar, name, reward
 * and detail views as named outlets, and pins the detail label's left edge at 60 and its right
 * edge to the content width through the "detailLabelRight" handle; the outlet getters read those
 * names back. setCellType fills the labels from taskInfo_ and sets up the buttons for the type,
 * then placeButtons positions the buttons and moves detailLabelRight clear of them. layoutSubviews
 * repeats the placement after sizing the name and reward to their text, and button taps go through
 * report to cellAction_.
 */
#include "tasks/TaskListAlertCell.h"

#include <algorithm>
#include <cmath>

#include "foundation/Format.h"
#include "shell/BaseViewController.h"
#include "shell/CellReuseIdentifier.h"
#include "shell/ColorHex.h"
#include "shell/CommonView.h"
#include "shell/ImageViewAvatar.h"
#include "tasks/TaskVocabulary.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"

namespace tasks {

namespace {

// Row geometry in points: the avatar is a 40-point square at (10, 10), so its right edge is at 50
// and the texts start 10 points past it at x 60. The name sits at y 10 and the detail at y 32,
// each 18 high.
constexpr double kInset = 10;
constexpr double kAvatarSide = 40;
constexpr double kAlertCellTextLeft = 60;
constexpr double kNameTop = 10;
constexpr double kDetailTop = 32;
constexpr double kTextHeight = 18;
constexpr double kRewardGap = 10;
constexpr const char* kDarkColor = "282828";
constexpr const char* kGreyColor = "9c9c9c";

}  // namespace

void TaskListAlertCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<TaskListAlertCell>(
            ui::Rect{0, 0, ui::Screen::main().size().width, kRowHeight}));
        const auto& content = cell->contentView();
        auto avatar = b.add(ui::ImageView::make({kInset, kInset, kAvatarSide, kAvatarSide}));
        auto name = b.add(shell::CommonView::makeLabelFont(
            14, shell::ColorHex::hexStringToColor(kDarkColor), ui::TextAlignment::Left));
        auto reward = b.add(shell::CommonView::makeLabelFont(
            13, shell::BaseViewController::themeColor(), ui::TextAlignment::Left));
        auto detail = b.add(shell::CommonView::makeLabelFont(
            12, shell::ColorHex::hexStringToColor(kGreyColor), ui::TextAlignment::Left));
        // Width 0 here: the two constraints below set the label's horizontal extent once
        // layoutSubviews applies them.
        detail->setFrame({kAlertCellTextLeft, kDetailTop, 0, kTextHeight});
        b.outletSubviews(cell, *content,
                         {{"avatarImageView", avatar},
                          {"nameLabel", name},
                          {"QValueLabel", reward},
                          {"detailLabel", detail}});
        b.constraint(ui::LayoutConstraint::make(detail, ui::LayoutAttribute::Left, kAlertCellTextLeft));
        // The label's right edge = the row's width - the distance to keep (set per type).
        auto right = b.constraint(ui::LayoutConstraint::make(
            detail, ui::LayoutAttribute::Right, ui::LayoutRelation::Equal, content,
            ui::LayoutAttribute::Width, 1, -kInset));
        // The initial constant of -10 keeps a 10-point margin until placeButtons replaces it with
        // the distance to the leftmost button.
        b.outlet(cell, "detailLabelRight", right);
    });
}

void TaskListAlertCell::unregisterLayout() {
    ui::LayoutRegistry::shared().remove(kLayoutName);
}

std::string TaskListAlertCell::reuseId() {
    return shell::CellReuseIdentifier::cellReuseIdentifier<TaskListAlertCell>();
}

TaskListAlertCell::TaskListAlertCell(const ui::Rect& frame)
    : ui::TableViewCell(ui::TableViewCell::Style::Default) {
    setFrame(frame);
}

std::shared_ptr<ui::ImageView> TaskListAlertCell::avatarImageView() const {
    return outlet<ui::ImageView>("avatarImageView");
}
std::shared_ptr<ui::Label> TaskListAlertCell::nameLabel() const {
    return outlet<ui::Label>("nameLabel");
}
std::shared_ptr<ui::Label> TaskListAlertCell::QValueLabel() const {
    return outlet<ui::Label>("QValueLabel");
}
std::shared_ptr<ui::Label> TaskListAlertCell::detailLabel() const {
    return outlet<ui::Label>("detailLabel");
}
std::shared_ptr<ui::LayoutConstraint> TaskListAlertCell::detailLabelRight() const {
    return outlet<ui::LayoutConstraint>("detailLabelRight");
}

// Reads the handle's constant negated, so a constant of -75 reads as 75; a cell without the handle
// reads 0.
double TaskListAlertCell::detailLabelRightDistance() const {
    auto right = detailLabelRight();
    return right ? -right->constant() : 0;
}

// Styling shared by both buttons; each is added to contentView, so it moves with the row.
std::shared_ptr<ui::Button> TaskListAlertCell::makeButton() {
    auto button = ui::Button::make(ui::Button::Type::Custom);
    button->layer()->setCornerRadius(kButtonCornerRadius);
    button->layer()->setBorderWidth(kButtonBorderWidth);
    button->layer()->setBorderColor(shell::BaseViewController::themeColor());
    button->titleLabel()->setFont(ui::Font::systemFont(kButtonTitleSize));
    contentView()->addSubview(button);
    return button;
}

// Created once and cached in rightButton_, so the tap target is attached a single time even though
// setCellType calls this on every reuse.
const std::shared_ptr<ui::Button>& TaskListAlertCell::rightButton() {
    if (!rightButton_) {
        rightButton_ = makeButton();
        rightButton_->setAccessibilityIdentifier("rightButton");
        rightButton_->addTarget(sharedSelf<TaskListAlertCell>(),
                                &TaskListAlertCell::rightButtonAction,
                                ui::ControlEvent::TouchUpInside);
    }
    return rightButton_;
}

const std::shared_ptr<ui::Button>& TaskListAlertCell::subRightButton() {
    if (!subRightButton_) {
        subRightButton_ = makeButton();
        subRightButton_->setAccessibilityIdentifier("subRightButton");
        subRightButton_->addTarget(sharedSelf<TaskListAlertCell>(),
                                   &TaskListAlertCell::subRightButtonAction,
                                   ui::ControlEvent::TouchUpInside);
    }
    return subRightButton_;
}

// Expects setTaskInfo to have run first, since every label is filled from taskInfo_; missing
// optionals show as empty text.
void TaskListAlertCell::setCellType(int type) {
    cellType_ = type;
    const HroomTaskOutroom& t = taskInfo_;
    if (auto avatar = avatarImageView())
        shell::ImageViewAvatar::setHeader(avatar, t.savatar.value_or(""));
    if (auto name = nameLabel()) name->setText(t.sname.value_or(""));
    if (auto reward = QValueLabel()) reward->setText(t.rewardAmt.value_or(""));
    // Server texts are arguments, never the format.
    if (auto detail = detailLabel()) {
        detail->setText(foundation::Format::format("%@  %@", t.channelName.value_or(""),
                                                   t.content.value_or("")));
    }

    const auto& right = rightButton();
    const ui::Color theme = shell::BaseViewController::themeColor();
    // Only waiting rows create subRightButton; the other types just hide it if a previous use made
    // it. Any type other than 1 or 2 is shown like an accepted row: a status title on a disabled
    // button.
    if (type == kWaitingType) {
        right->setTitle(std::string(kAcceptTitle));
        right->setTitleColor(theme);
        right->setEnabled(true);
        const auto& sub = subRightButton();
        sub->setTitle(std::string(kRefuseTitle));
        sub->setTitleColor(theme);
        sub->setEnabled(true);
        sub->setHidden(false);
    } else {
        // Hidden rather than removed, so the button can be reused when the cell later shows a
        // waiting row.
        if (subRightButton_) subRightButton_->setHidden(true);
        if (type == kHallType) {
            right->setTitle(std::string(kGrabTitle));
            right->setTitleColor(shell::ColorHex::hexStringToColor(kGrabColor));
            right->setEnabled(true);
        } else {
            right->setTitle(hostAcceptedStatusTitle(t.oStatus));
            right->setTitleColor(theme);
            right->setEnabled(false);
        }
    }
    placeButtons();
}

void TaskListAlertCell::placeButtons() {
    const double screenWidth = ui::Screen::main().size().width;
    const double y = (contentView()->bounds().height() - kButtonHeight) / 2;
    const double width = cellType_ == kAcceptedType ? kStateButtonWidth : kButtonWidth;
    // Example on a 375-point screen in a 60-point row: y = (60 - 25) / 2 = 17.5; an accepted row's
    // 65-wide button sits at x 375 - 10 - 65 = 300, other types' 50-wide button at x 315.
    const ui::Rect right{screenWidth - kButtonRightInset - width, y, width, kButtonHeight};
    // The sub button counts only for waiting rows, so a hidden one left from earlier does not push
    // the label in. For a waiting row it sits at 315 - 10 - 50 = 255.
    double leftmost = right.minX();
    if (rightButton_) rightButton_->setFrame(right);
    if (cellType_ == kWaitingType && subRightButton_) {
        subRightButton_->setFrame(
            {right.minX() - kButtonGap - kButtonWidth, y, kButtonWidth, kButtonHeight});
        leftmost = subRightButton_->frame().minX();
    }
    // Negated because the constraint is the content width plus the constant: a leftmost x of 255
    // gives -(375 - 255) = -120.
    if (auto constraint = detailLabelRight()) constraint->setConstant(-(screenWidth - leftmost));
}

void TaskListAlertCell::rightButtonAction() {
    report(1);
}
void TaskListAlertCell::subRightButtonAction() {
    report(2);
}

// button is 1 for rightButton and 2 for subRightButton, sent with the cell type current at tap
// time.
void TaskListAlertCell::report(int button) {
    if (!cellAction_) return;
    // A copy: the pop-up may reload the row (and so replace the block) while it runs.
    const auto action = cellAction_;
    action(cellType_, button);
}

void TaskListAlertCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (auto name = nameLabel()) {
        // The name is as wide as its text (rounded up, never negative) but at most half the
        // content width, so in a 375-point row a 230-point name is cut to 187.5. The reward then
        // starts 10 points after the name's right edge.
        const double width = std::ceil(std::max(0.0, name->intrinsicContentSize().width));
        name->setFrame({kAlertCellTextLeft, kNameTop, std::min(width, contentView()->bounds().width() / 2),
                        kTextHeight});
        if (auto reward = QValueLabel()) {
            reward->setFrame({name->frame().maxX() + kRewardGap, kNameTop,
                              std::ceil(std::max(0.0, reward->intrinsicContentSize().width)),
                              kTextHeight});
        }
    }
    // Buttons are placed before the constraints are applied, so applyAll uses the updated
    // detailLabelRight constant.
    placeButtons();
    ui::LayoutConstraint::applyAll(*contentView());
}

}  // namespace tasks
