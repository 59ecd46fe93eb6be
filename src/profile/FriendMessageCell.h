#pragma once

// FriendMessageCell: one row of the private chat (clear background), laid out by its
// FriendMessageFrameModel: the grey 13-pt time line, the square icon (the peer's avatar for
// the peer's messages, the signed-in user's stored avatar for one's own, read when the row is
// filled, the placeholder until it loads) and the bubble, a button whose title is the text
// (15-pt, black, any number of lines, 20 inside on every side) over "chat_send_nor" (own) or
// "chat_recive_nor" (peer), stretched around their middle. Parts carry accessibility ids
// (timeLabel, iconView, contentButton); reused as "FriendMessageCellId".
//
// Main thread only.

#include <memory>
#include <string>

#include "profile/FriendMessageFrameModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

namespace profile {

class FriendMessageCell : public ui::TableViewCell {
    QV_VIEW_CLASS(FriendMessageCell, ui::TableViewCell)

public:
    static constexpr double kTimeFontSize = 13;
    static constexpr const char* kOwnBubble = "chat_send_nor";
    static constexpr const char* kPeerBubble = "chat_recive_nor";

    static std::string reuseIdentifier();
    // A cell of the table's reuse pool, or a new one.
    static std::shared_ptr<FriendMessageCell> cellWithTableView(ui::TableView& table);

    explicit FriendMessageCell(Style style = Style::Default, std::string reuseIdentifier = {});

    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Button>& contentButton() const { return contentButton_; }
    const FriendMessageFrameModel& messageFrame() const { return messageFrame_; }

    void setMessageFrame(const FriendMessageFrameModel& frame);

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Button> contentButton_;
    FriendMessageFrameModel messageFrame_;
};

}  // namespace profile
