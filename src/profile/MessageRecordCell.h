#pragma once

// MessageRecordCell: one row of the conversation list, built in code: the peer's round
// avatar, name, the conversation's latest message and its short time, and the unread badge.
// Registered and dequeued as "MessageRecordCellId"; its parts carry accessibility ids
// (avatarImageView, nameLabel, timeLabel, messageLabel, badgeButton).
//
// The row reads the conversation when it is filled: the text of the latest message (its last
// text element; a message without one, or no message at all, shows an empty line and no
// time), its time as shell::DateExtensions::shortTimeTextOfDate, and the unread count on the
// badge ("%ld" below 100, "99+" from 100 on, hidden at 0). The frames are laid out again on
// every layout pass, from the screen's width.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "models/shell/UserBaseInfo.h"
#include "ui/TableViewCell.h"

namespace im {
class Conversation;
class Message;
}  // namespace im

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace profile {

class MessageRecordCell : public ui::TableViewCell {
    QV_VIEW_CLASS(MessageRecordCell, ui::TableViewCell)

public:
    static constexpr double kAvatarX = 10;
    static constexpr double kAvatarY = 10;
    static constexpr double kAvatarSide = 55;
    static constexpr double kAvatarRadius = 27;
    static constexpr double kTimeWidth = 60;
    static constexpr double kTimeHeight = 28;
    static constexpr double kLineHeight = 22;
    static constexpr double kBadgeSide = 20;
    static constexpr double kMargin = 10;
    static constexpr double kNameFontSize = 14;
    static constexpr double kSmallFontSize = 12;
    static constexpr std::int64_t kBadgeLimit = 100;
    static constexpr const char* kBadgeOverflow = "99+";

    static std::string reuseIdentifier();

    explicit MessageRecordCell(Style style = Style::Default, std::string reuseIdentifier = {});

    const std::shared_ptr<ui::ImageView>& avatarImageView() const { return avatar_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return name_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return time_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return message_; }
    const std::shared_ptr<ui::Button>& badgeButton() const { return badge_; }

    // Fills the row with the peer's profile and the conversation as it stands now.
    void configCellWith(const shell::UserBaseInfo& info, const std::shared_ptr<im::Conversation>& conversation);

    // The badge's title for an unread count; "" for 0 and below (the badge hides).
    static std::string badgeText(std::int64_t unread);
    // The text of the message's last text element; "" without one.
    static std::string lastText(const im::Message& message);

    void layoutSubviews() override;

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> time_;
    std::shared_ptr<ui::Label> message_;
    std::shared_ptr<ui::Button> badge_;
};

}  // namespace profile
