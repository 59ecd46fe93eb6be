#pragma once

#include <functional>
#include <memory>

#include "live/LiveMessage.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace live {

// A chat row of the room: a white bubble holding the author's round avatar, the level badge,
// the name and the text (wrapped, any number of lines), sized by the row's cellHeight and
// cellContentWidth. A tap on the avatar calls avatarClickBlock with the row. Built in code;
// reused by kReuseId.
class LiveMessageCell : public ui::TableViewCell {
    QV_VIEW_CLASS(LiveMessageCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseId = "LiveMessageCellId";
    // The row is the bubble plus this (5 above, 5 below).
    static constexpr double kRowExtraHeight = 10;

    using AvatarClick = std::function<void(const LiveMessage& row)>;

    static std::shared_ptr<LiveMessageCell> make() {
        return foundation::Object::create<LiveMessageCell>(ui::TableViewCell::Style::Default, kReuseId);
    }
    LiveMessageCell(ui::TableViewCell::Style style, std::string reuseIdentifier);

    const std::shared_ptr<ui::View>& contentsView() const { return contentsView_; }
    const std::shared_ptr<ui::ImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const LiveMessage& liveMessage() const { return liveMessage_; }

    void setAvatarClickBlock(AvatarClick block) { avatarClickBlock_ = std::move(block); }
    // Fills the row: texts, avatar and the frames of the bubble and its parts.
    void setLiveMessage(const LiveMessage& message);

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::View> contentsView_;
    std::shared_ptr<ui::ImageView> avatarImageView_;
    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    LiveMessage liveMessage_;
    AvatarClick avatarClickBlock_;
};

}  // namespace live
