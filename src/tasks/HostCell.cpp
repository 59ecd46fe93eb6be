/*
 * Builds and fills the card for one host order. registerLayout stores a builder under kLayoutName;
 * each time the registry builds that layout, the builder makes a HostCell with an avatar and
 * labels at fixed rows, registers them as named outlets, and pins the right-hand items to the
 * card's width with constraints. The outlet accessors look those views up by name. awakeFromNib
 * sets the card's look. setTaskInfo keeps the order and writes each field into its outlet,
 * skipping any outlet that is absent.
 */
#include "tasks/HostCell.h"

#include <utility>

#include "shell/BaseViewController.h"
#include "shell/ImageViewAvatar.h"
#include "tasks/TaskLayout.h"
#include "tasks/TaskVocabulary.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"

namespace tasks {

namespace {

using ui::LayoutConstraintMaker;

constexpr double kMargin = 15;
constexpr double kAvatarSide = 40;
// The text column starts 10 points right of the avatar: 15 + 40 + 10 = 65.
constexpr double kTextLeft = kMargin + kAvatarSide + 10;
// The rows start at 12, 36 and 62. The bottom row, 18 points high, ends at 80, which is inside the
// 92-point card.
constexpr double kTopRow = 12;
constexpr double kContentRow = 36;
constexpr double kBottomRow = 62;
constexpr double kRowHeight = 18;
constexpr double kStatusWidth = 90;
constexpr double kTimeWidth = 120;

}  // namespace

HostCell::HostCell(Style style, std::string reuseIdentifier) : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void HostCell::registerLayout() {
    // The closure runs on every build, so each cell gets its own subviews. unregisterLayout
    // removes the builder by the same name.
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<HostCell>());
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        auto content = cell->contentView();
        auto avatar = ui::ImageView::make(ui::Rect{kMargin, kTopRow, kAvatarSide, kAvatarSide});
        auto name = TaskLayout::label({kTextLeft, kTopRow, 150, kRowHeight + 2}, 15, "282828");
        // The x of 0 does not hold: the constraints below place the status label 15 points from
        // the right edge.
        auto status = TaskLayout::label({0, kTopRow, kStatusWidth, kRowHeight + 2}, 13, "EA4335", ui::TextAlignment::Right);
        auto text = TaskLayout::label({kTextLeft, kContentRow, 200, kRowHeight + 2}, 14, "454547");
        // Fixed captions before the two amounts, which show the server's texts as they are.
        auto rewardCaption = TaskLayout::label({kTextLeft, kBottomRow, 36, kRowHeight}, 12, "9C9C9C");
        rewardCaption->setText("奖励：");
        // The bottom row goes caption, amount, caption, amount: 65, 101, 157, 193. The reward
        // label ends at 151, which leaves a 6-point gap before the ticket caption.
        auto reward = TaskLayout::label({kTextLeft + 36, kBottomRow, 50, kRowHeight}, 12, "EA4335");
        auto ticketCaption = TaskLayout::label({kTextLeft + 92, kBottomRow, 36, kRowHeight}, 12, "9C9C9C");
        ticketCaption->setText("门票：");
        auto ticket = TaskLayout::label({kTextLeft + 128, kBottomRow, 50, kRowHeight}, 12, "EA4335");
        auto time = TaskLayout::label({0, kBottomRow, kTimeWidth, kRowHeight}, 12, "9C9C9C", ui::TextAlignment::Right);
        // The captions are added here and are not outlets, so setTaskInfo never rewrites them.
        content->addSubview(rewardCaption);
        content->addSubview(ticketCaption);
        b.outletSubviews(cell, *content,
                         {{"avatarImageView", avatar},
                          {"nameLabel", name},
                          {"statusLabel", status},
                          {"contentLabel", text},
                          {"rewardLabel", reward},
                          {"ticketLabel", ticket},
                          {"timeLabel", time}});
        // What reaches the right edge follows the width the table gives the card.
        LayoutConstraintMaker::make(status, [](LayoutConstraintMaker& make) {
            make.right().equalTo(-kMargin);
            make.top().equalTo(kTopRow);
            make.width().equalTo(kStatusWidth);
            make.height().equalTo(kRowHeight + 2);
        });
        // The name's right edge follows the status label's left edge, 8 points before it. The
        // closure captures status by reference for this.
        LayoutConstraintMaker::make(name, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(kTextLeft);
            make.top().equalTo(kTopRow);
            make.right().equalTo(status, ui::LayoutAttribute::Left).offset(-8);
            make.height().equalTo(kRowHeight + 2);
        });
        LayoutConstraintMaker::make(text, [](LayoutConstraintMaker& make) {
            make.left().equalTo(kTextLeft);
            make.top().equalTo(kContentRow);
            make.right().equalTo(-kMargin);
            make.height().equalTo(kRowHeight + 2);
        });
        LayoutConstraintMaker::make(time, [](LayoutConstraintMaker& make) {
            make.right().equalTo(-kMargin);
            make.top().equalTo(kBottomRow);
            make.width().equalTo(kTimeWidth);
            make.height().equalTo(kRowHeight);
        });
    });
}

void HostCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

void HostCell::awakeFromNib() {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(ui::Color::white());
    // Clipping keeps any subview that runs past the card from drawing over the neighbouring cards.
    contentView()->setClipsToBounds(true);
}

void HostCell::setTaskInfo(const HroomTaskOutroom& order) {
    taskInfo_ = order;
    // Each absent field writes an empty text. A reused card therefore never keeps the previous
    // order's value.
    if (auto avatar = avatarImageView()) shell::ImageViewAvatar::setHeader(avatar, order.savatar.value_or(""));
    if (auto label = nameLabel()) label->setText(order.sname.value_or(""));
    if (auto label = contentLabel()) label->setText(order.content.value_or(""));
    if (auto label = rewardLabel()) label->setText(order.rewardAmt.value_or(""));
    if (auto label = ticketLabel()) label->setText(order.ticketAmt.value_or(""));
    if (auto label = timeLabel()) label->setText(order.time.value_or(""));
    // The status comes from the order's oStatus through hostOrderStatusText, not from any text the
    // server sent.
    if (auto label = statusLabel()) label->setText(hostOrderStatusText(order.oStatus));
}

}  // namespace tasks
