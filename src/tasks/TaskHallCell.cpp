/*
 * Builds and fills one row of the task hall. The row shows a picture, the channel name with tag
 * chips under it, reward and ticket amounts, the time, a want icon with its count, a share icon, a
 * grab button and a grey gap strip at the bottom. registerLayout creates the views and names them
 * as outlets. cellWithTableView reuses a cell or loads a new one from that layout. awakeFromNib
 * wires the icon taps. setTaskInfo writes the texts and rebuilds the chips, and layoutSubviews
 * places every part at fixed offsets from the content width. The grab, share and want taps all go
 * through sendAction to cellAction as one action code each.
 */
#include "tasks/TaskHallCell.h"

#include <algorithm>
#include <cmath>

#include "foundation/Format.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/CommonView.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ToolMethod.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "widgets/TagLabel.h"

namespace tasks {

namespace {

constexpr double kHallInset = 15;
constexpr double kPictureSide = 70;
constexpr double kTextLeft = 100;
constexpr double kChannelHeight = 20;
constexpr double kHallAmountTop = 62;
constexpr double kAmountGap = 15;
constexpr double kTimeTop = 96;
constexpr double kBottomRowTop = 122;
constexpr double kIconSide = 20;
constexpr double kGrabWidth = 80;
constexpr double kGrabHeight = 28;
constexpr double kGrabCornerRadius = 5;
constexpr double kGapHeight = 8;
constexpr const char* kHallDarkColor = "282828";
constexpr const char* kHallGreyColor = "9c9c9c";
constexpr const char* kGapColor = "f4f4f4";

double textWidth(const std::shared_ptr<ui::Label>& l) {
    // A missing label gives 0, a negative width is clamped to 0, and fractions round up, e.g. 57.3
    // becomes 58.
    return l ? std::ceil(std::max(0.0, l->intrinsicContentSize().width)) : 0;
}

}  // namespace

void TaskHallCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // This first frame is only a starting size: layoutSubviews places everything again from
        // the content view's bounds.
        auto cell = b.topLevel(foundation::Object::create<TaskHallCell>(
            ui::Rect{0, 0, ui::Screen::main().size().width, kRowHeight}));
        const auto& content = cell->contentView();
        const ui::Color dark = shell::ColorHex::hexStringToColor(kHallDarkColor);
        const ui::Color grey = shell::ColorHex::hexStringToColor(kHallGreyColor);

        auto picture = b.add(ui::ImageView::make());
        picture->setContentMode(ui::View::ContentMode::ScaleAspectFill);
        picture->layer()->setMasksToBounds(true);
        auto channel = b.add(shell::CommonView::makeLabelFont(15, dark, ui::TextAlignment::Left));
        auto reward = b.add(shell::CommonView::makeLabelFont(
            13, shell::BaseViewController::themeColor(), ui::TextAlignment::Left));
        auto ticket = b.add(shell::CommonView::makeLabelFont(13, dark, ui::TextAlignment::Left));
        auto time = b.add(shell::CommonView::makeLabelFont(12, grey, ui::TextAlignment::Left));
        auto count = b.add(shell::CommonView::makeLabelFont(12, grey, ui::TextAlignment::Left));
        auto want = b.add(ui::ImageView::make());
        want->setImage(ui::Image::named(kWantImage));
        auto share = b.add(ui::ImageView::make());
        share->setImage(ui::Image::named(kShareImage));
        auto grab = b.add(ui::Button::make(ui::Button::Type::Custom));
        grab->setTitle(std::string(kGrabTitle));
        grab->setTitleColor(ui::Color::white());
        grab->titleLabel()->setFont(ui::Font::systemFont(14));
        grab->setBackgroundColor(shell::BaseViewController::themeColor());
        auto gap = b.add(ui::View::make());
        gap->setBackgroundColor(shell::ColorHex::hexStringToColor(kGapColor));

        b.outletSubviews(cell, *content,
                         {{"channelImageView", picture},
                          {"channelLabel", channel},
                          {"rewardLabel", reward},
                          {"ticketLabel", ticket},
                          {"timeLabel", time},
                          {"countLabel", count},
                          {"wantImageView", want},
                          {"shareImageView", share},
                          {"grabButton", grab}});
        // The gap view is added after the outlet views, so it sits above them in subview order.
        content->addSubview(gap);
        b.outlet(cell, "gapView", gap);
        // The grab button's tap goes to the "grabAction:" action defined in the constructor.
        b.action(grab, ui::ControlEvent::TouchUpInside, cell, "grabAction:");
    });
}

void TaskHallCell::unregisterLayout() {
    ui::LayoutRegistry::shared().remove(kLayoutName);
}

std::shared_ptr<TaskHallCell> TaskHallCell::cellWithTableView(ui::TableView& table) {
    // A reused cell of another class casts to null, so a fresh cell is loaded instead.
    auto cell =
        std::dynamic_pointer_cast<TaskHallCell>(table.dequeueReusableCell(kReuseIdentifier));
    if (!cell) {
        if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
        cell = ui::LayoutRegistry::shared().load<TaskHallCell>(kLayoutName);
        // Without the identifier, the table could never hand this cell back for reuse.
        if (cell) cell->setReuseIdentifier(kReuseIdentifier);
    }
    return cell;
}

TaskHallCell::TaskHallCell(const ui::Rect& frame)
    : ui::TableViewCell(ui::TableViewCell::Style::Default) {
    setFrame(frame);
    defineAction("grabAction:", [this](ui::Control&) { sendAction(kGrab); });
}

std::shared_ptr<ui::ImageView> TaskHallCell::channelImageView() const {
    return outlet<ui::ImageView>("channelImageView");
}
std::shared_ptr<ui::Label> TaskHallCell::channelLabel() const {
    return outlet<ui::Label>("channelLabel");
}
std::shared_ptr<ui::Label> TaskHallCell::rewardLabel() const {
    return outlet<ui::Label>("rewardLabel");
}
std::shared_ptr<ui::Label> TaskHallCell::ticketLabel() const {
    return outlet<ui::Label>("ticketLabel");
}
std::shared_ptr<ui::Label> TaskHallCell::timeLabel() const {
    return outlet<ui::Label>("timeLabel");
}
std::shared_ptr<ui::Label> TaskHallCell::countLabel() const {
    return outlet<ui::Label>("countLabel");
}
std::shared_ptr<ui::ImageView> TaskHallCell::wantImageView() const {
    return outlet<ui::ImageView>("wantImageView");
}
std::shared_ptr<ui::ImageView> TaskHallCell::shareImageView() const {
    return outlet<ui::ImageView>("shareImageView");
}
std::shared_ptr<ui::Button> TaskHallCell::grabButton() const {
    return outlet<ui::Button>("grabButton");
}

void TaskHallCell::awakeFromNib() {
    setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    if (auto grab = grabButton()) {
        grab->layer()->setCornerRadius(kGrabCornerRadius);
        grab->layer()->setBorderWidth(0);
    }
    // Share sends kShare and want sends kWant. A missing outlet is skipped.
    const std::pair<std::shared_ptr<ui::ImageView>, int> taps[] = {{shareImageView(), kShare},
                                                                   {wantImageView(), kWant}};
    for (const auto& [view, action] : taps) {
        if (!view) continue;
        // Image views need user interaction enabled before their tap recognizers fire.
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(ui::TapGestureRecognizer::make(
            [weak = weakSelf<TaskHallCell>(), action = action](ui::GestureRecognizer&) {
                if (auto self = weak.lock()) self->sendAction(action);
            }));
    }
}

void TaskHallCell::sendAction(int action) {
    // With no cellAction set, every tap on the row is ignored.
    if (!cellAction) return;
    // A copy: the hall may reload this row (and so replace the block) while it runs.
    const auto block = cellAction;
    block(action);
}

void TaskHallCell::setTaskInfo(const TaskInfo& order) {
    taskInfo_ = order;
    // Server texts are arguments, never the format.
    if (auto l = rewardLabel())
        l->setText(foundation::Format::format("奖励:%@", order.quenvoxAmt.value_or("")));
    if (auto l = ticketLabel())
        l->setText(foundation::Format::format("门票:%@", order.ticketAmt.value_or("")));
    if (auto l = channelLabel()) l->setText(order.channelName.value_or(""));
    if (auto l = timeLabel())
        l->setText(foundation::Format::format("点播时间：%@", order.taskBeginDate.value_or("")));
    if (auto l = countLabel())
        l->setText(foundation::Format::format("%zd人想看", order.reservationCount));
    if (auto picture = channelImageView())
        shell::ImageViewAvatar::setHeaderNoCircle(picture, order.savatar.value_or(""));
    if (auto want = wantImageView())
        want->setImage(ui::Image::named(order.reservationed ? kWantedImage : kWantImage));

    // A reused cell still holds the previous order's chips, so they are removed before the new
    // ones are made.
    for (const auto& chip : tagLabels_) chip->removeFromSuperview();
    tagLabels_.clear();
    for (std::size_t i = 0; i < order.tags.size(); ++i) {
        auto chip = widgets::TagLabel::make();
        chip->setText(order.tags[i].tagName.value_or(""));
        // Chip tags count up from kTagBase: the third chip gets kTagBase + 2.
        chip->setTag(kTagBase + static_cast<long>(i));
        contentView()->addSubview(chip);
        tagLabels_.push_back(std::move(chip));
    }
    // Chip frames and label widths depend on the new texts and are only computed in
    // layoutSubviews.
    setNeedsLayout();
}

void TaskHallCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    if (auto picture = channelImageView())
        picture->setFrame({kHallInset, kHallInset, kPictureSide, kPictureSide});
    // On a 375-point row the channel label is 375 - 100 - 15 = 260 wide. A narrower row clamps the
    // width at 0.
    const ui::Rect channel{kTextLeft, kHallInset, std::max(0.0, width - kTextLeft - kHallInset),
                           kChannelHeight};
    if (auto l = channelLabel()) l->setFrame(channel);

    double x = channel.minX();
    // Chips run in one unwrapped line under the channel label. Each is its text width plus
    // kTagPadding wide, and the next starts its text width plus kTagStepExtra further right.
    for (const auto& chip : tagLabels_) {
        const double nameWidth =
            shell::ToolMethod::getLabelWidthWithString(chip->text(), kTagFontSize);
        chip->setFrame({x, channel.maxY(), nameWidth + kTagPadding, kTagHeight});
        x += nameWidth + kTagStepExtra;
    }

    auto reward = rewardLabel();
    const double rewardWidth = textWidth(reward);
    if (reward) reward->setFrame({kTextLeft, kHallAmountTop, rewardWidth, kChannelHeight});
    if (auto ticket = ticketLabel()) {
        // The ticket starts 15 points after the reward's text: a 58-point reward puts it at x =
        // 100 + 58 + 15 = 173.
        ticket->setFrame(
            {kTextLeft + rewardWidth + kAmountGap, kHallAmountTop, textWidth(ticket), kChannelHeight});
    }
    if (auto time = timeLabel())
        time->setFrame({kHallInset, kTimeTop, std::max(0.0, width - 2 * kHallInset), kChannelHeight});

    // iconTop = 122 + (28 - 20) / 2 = 126, which centres the 20-point icons on the 28-point grab
    // button.
    const double iconTop = kBottomRowTop + (kGrabHeight - kIconSide) / 2;
    if (auto want = wantImageView()) want->setFrame({kHallInset, iconTop, kIconSide, kIconSide});
    // The count starts at x = 15 + 20 + 5 = 40, right after the want icon.
    if (auto count = countLabel())
        count->setFrame({kHallInset + kIconSide + 5, iconTop, textWidth(count), kIconSide});
    // The grab button hangs from the right edge: on a 375-point row, x = 375 - 15 - 80 = 280.
    const ui::Rect grab{width - kHallInset - kGrabWidth, kBottomRowTop, kGrabWidth, kGrabHeight};
    if (auto button = grabButton()) button->setFrame(grab);
    if (auto share = shareImageView())
        share->setFrame({grab.minX() - kHallInset - kIconSide, iconTop, kIconSide, kIconSide});
    if (auto gap = outlet<ui::View>("gapView")) {
        const double height = contentView()->bounds().height();
        // The strip is pinned to the content view's bottom, so it follows whatever height the row
        // has.
        gap->setFrame({0, height - kGapHeight, width, kGapHeight});
    }
}

}  // namespace tasks
