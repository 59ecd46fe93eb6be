/*
 * Builds a conversation row in code: avatar, time, name, last message and an unread badge, laid
 * out by hand against the screen width. didCreate makes the subviews once. configCellWith fills
 * them from the user info and the conversation's newest message and unread count, then asks for
 * layout, and layoutSubviews places every frame. configCellWith and layoutSubviews use the
 * subviews without null checks, so didCreate must have run first.
 */
#include "profile/MessageRecordCell.h"

#include <utility>

#include "im/Conversation.h"
#include "im/Message.h"
#include "im/TextElem.h"
#include "shell/CellReuseIdentifier.h"
#include "shell/DateExtensions.h"
#include "shell/ImageViewAvatar.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace profile {

namespace {

// Makes a label with the given font size, colour and accessibility id.
std::shared_ptr<ui::Label> label(double fontSize, const ui::Color& colour, const char* id) {
    auto made = ui::Label::make();
    made->setFont(ui::Font::systemFont(fontSize));
    made->setTextColor(colour);
    made->setAccessibilityIdentifier(id);
    return made;
}

}  // namespace

std::string MessageRecordCell::reuseIdentifier() {
    return shell::CellReuseIdentifier::cellReuseIdentifier<MessageRecordCell>();
}

MessageRecordCell::MessageRecordCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void MessageRecordCell::didCreate() {
    ui::TableViewCell::didCreate();
    avatar_ = ui::ImageView::make();
    avatar_->setAccessibilityIdentifier("avatarImageView");
    contentView()->addSubview(avatar_);

    time_ = label(kSmallFontSize, ui::Color::gray(), "timeLabel");
    time_->setTextAlignment(ui::TextAlignment::Right);
    time_->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(time_);

    name_ = label(kNameFontSize, ui::Color::black(), "nameLabel");
    contentView()->addSubview(name_);

    message_ = label(kSmallFontSize, ui::Color::gray(), "messageLabel");
    contentView()->addSubview(message_);

    badge_ = ui::Button::make();
    badge_->setBackgroundColor(ui::Color::red());
    // A corner radius of half the side makes the badge a circle.
    badge_->layer()->setCornerRadius(kBadgeSide / 2);
    badge_->layer()->setMasksToBounds(true);
    badge_->setTitleColor(ui::Color::white());
    badge_->titleLabel()->setFont(ui::Font::systemFont(kSmallFontSize));
    badge_->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    badge_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    badge_->setUserInteractionEnabled(false);
    // The badge stays hidden until configCellWith finds unread messages.
    badge_->setHidden(true);
    badge_->setAccessibilityIdentifier("badgeButton");
    contentView()->addSubview(badge_);
}

std::string MessageRecordCell::badgeText(std::int64_t unread) {
    // Examples: 0 or a negative count gives an empty string, which hides the badge; 5 gives "5";
    // any count of kBadgeLimit or more gives kBadgeOverflow.
    if (unread <= 0) return "";
    if (unread >= kBadgeLimit) return kBadgeOverflow;
    return std::to_string(unread);
}

std::string MessageRecordCell::lastText(const im::Message& message) {
    std::string text;
    for (const auto& elem : message.elems()) {
        // The last text element wins; other element types are skipped, and a message without text
        // gives an empty string.
        if (elem && elem->type() == im::ElemType::Text) text = static_cast<const im::TextElem&>(*elem).text();
    }
    return text;
}

void MessageRecordCell::configCellWith(const shell::UserBaseInfo& info,
                                       const std::shared_ptr<im::Conversation>& conversation) {
    shell::ImageViewAvatar::setHeader(avatar_, info.avatar.value_or(""));
    avatar_->layer()->setCornerRadius(kAvatarRadius);
    avatar_->layer()->setMasksToBounds(true);
    name_->setText(info.name.value_or(""));

    // A reused row keeps nothing of the conversation it showed before.
    std::string text;
    std::string time;
    std::int64_t unread = 0;
    if (conversation) {
        // Only the newest message is read; an empty or null result leaves the text and time empty.
        const auto latest = conversation->getLastMessages(1);
        if (!latest.empty() && latest.front()) {
            text = lastText(*latest.front());
            time = shell::DateExtensions::shortTimeTextOfDate(latest.front()->timestamp());
        }
        unread = conversation->getUnReadMessageNum();
    }
    message_->setText(text);
    time_->setText(time);
    const std::string badge = badgeText(unread);
    // An empty badge text hides the badge.
    badge_->setHidden(badge.empty());
    badge_->setTitle(badge);
    setNeedsLayout();
}

void MessageRecordCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The width comes from the main screen, not from the cell's bounds.
    const double w = ui::Screen::main().size().width;
    avatar_->setFrame({kAvatarX, kAvatarY, kAvatarSide, kAvatarSide});
    // After the frame: the round-avatar helper makes it half the side on every size change.
    avatar_->layer()->setCornerRadius(kAvatarRadius);
    const double avatarRight = kAvatarX + kAvatarSide;
    time_->setFrame({w - kMargin - kTimeWidth, kAvatarY, kTimeWidth, kTimeHeight});
    // The name's width leaves room for the time column to its right: w − avatarRight − 2·kMargin −
    // kTimeWidth.
    name_->setFrame({avatarRight + kMargin, kAvatarY, w - avatarRight - 2 * kMargin - kTimeWidth, kLineHeight});
    // The message line starts halfway down the avatar and ends 2·kMargin before the screen's right
    // edge.
    const ui::Rect line{avatarRight + kMargin, kAvatarY + kAvatarSide / 2, w - avatarRight - 3 * kMargin, kLineHeight};
    message_->setFrame(line);
    // The badge is centred vertically on the message line (line y + (line height − side) / 2),
    // with its right edge kMargin in from the screen's right.
    badge_->setFrame({w - kMargin - kBadgeSide, line.origin.y + (line.size.height - kBadgeSide) / 2, kBadgeSide,
                      kBadgeSide});
}

}  // namespace profile
