/*
 * Runs one table row of the private chat. didCreate makes the time label, the avatar icon and the
 * text bubble once, and each setMessageFrame call then fills and places them from a
 * FriendMessageFrameModel that was computed beforehand. Cells come from the table's reuse pool
 * when a cell of this class is waiting there; otherwise a new one is made with the shared
 * identifier. The frame model supplies every rect, so the cell measures nothing itself.
 */
#include "profile/FriendMessageCell.h"

#include <utility>

#include "api/QVAPPSingleton.h"
#include "shell/CellReuseIdentifier.h"
#include "shell/ImageExtension.h"
#include "shell/ImageViewAvatar.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace profile {

std::string FriendMessageCell::reuseIdentifier() {
    return shell::CellReuseIdentifier::cellReuseIdentifier<FriendMessageCell>();
}

std::shared_ptr<FriendMessageCell> FriendMessageCell::cellWithTableView(ui::TableView& table) {
    // The cast yields null when the pooled cell is of another class, and in that case a new cell
    // is created instead.
    if (auto cell = std::dynamic_pointer_cast<FriendMessageCell>(table.dequeueReusableCell(reuseIdentifier()))) {
        return cell;
    }
    return foundation::Object::create<FriendMessageCell>(Style::Default, reuseIdentifier());
}

FriendMessageCell::FriendMessageCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void FriendMessageCell::didCreate() {
    ui::TableViewCell::didCreate();
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(SelectionStyle::None);

    timeLabel_ = ui::Label::make();
    timeLabel_->setFont(ui::Font::systemFont(kTimeFontSize));
    timeLabel_->setTextAlignment(ui::TextAlignment::Center);
    timeLabel_->setTextColor(ui::Color::gray());
    timeLabel_->setAccessibilityIdentifier("timeLabel");
    contentView()->addSubview(timeLabel_);

    iconView_ = ui::ImageView::make();
    iconView_->setAccessibilityIdentifier("iconView");
    contentView()->addSubview(iconView_);

    contentButton_ = ui::Button::make();
    contentButton_->titleLabel()->setFont(ui::Font::systemFont(FriendMessageFrameModel::kTextFontSize));
    contentButton_->titleLabel()->setNumberOfLines(0);
    // A bubble's lines start at its left, as in any chat; the bubble is as wide as its longest line.
    contentButton_->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    contentButton_->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    contentButton_->setTitleColor(ui::Color::black());
    const double pad = FriendMessageFrameModel::kTextPadding;
    // This padding equals the frame model's kTextPadding, which adds the same 20 on each side of
    // the measured text, so the title fills the bubble's rect.
    contentButton_->setContentEdgeInsets({pad, pad, pad, pad});
    contentButton_->setAccessibilityIdentifier("contentButton");
    contentView()->addSubview(contentButton_);
}

void FriendMessageCell::setMessageFrame(const FriendMessageFrameModel& frame) {
    messageFrame_ = frame;
    const FriendMessageModel& message = frame.message();

    timeLabel_->setText(message.time);
    timeLabel_->setFrame(frame.timeF());
    // A hidden time line still gets its text and frame; in that case the frame model gives it an
    // empty rect.
    timeLabel_->setHidden(message.hiddenTime);

    std::string avatar = message.avatar;
    if (message.isOwn()) {
        // Own messages ignore message.avatar and use the signed-in user's stored avatar, read when
        // the row is filled. No record, or a record without an avatar, gives an empty address.
        const auto& own = shell::QVAPPSingleton::instance().currentLoginUserInfo();
        avatar = own ? own->avatar.value_or("") : "";
    }
    shell::ImageViewAvatar::setHeaderNoCircle(iconView_, avatar);
    iconView_->setFrame(frame.iconF());

    contentButton_->setTitle(message.text);
    contentButton_->setBackgroundImage(
        shell::ImageExtension::resizableImage(message.isOwn() ? kOwnBubble : kPeerBubble));
    contentButton_->setFrame(frame.textF());
}

}  // namespace profile
