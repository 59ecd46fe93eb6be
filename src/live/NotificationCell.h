#pragma once

#include <functional>
#include <memory>

#include "live/LiveMessage.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace live {

// A one-line row of the room chat (20 points): like rows ("<name>:为主播点赞"), system rows
// ("系统消息:<text>") and gift rows (level badge, "<name>:送了一个" and the gift's picture). The
// level badge collapses on like and system rows (levelWidth 0) and the picture hides there. A
// tap on the name calls nameClickBlock with the row.
//
// Built from the interface layout "NotificationCell" (registerLayout); tables register it
// under kReuseId.
class NotificationCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(NotificationCell, ui::TableViewCell)
public:
    static constexpr const char* kLayoutName = "NotificationCell";
    static constexpr const char* kReuseId = "NotificationCellId";
    static constexpr double kRowHeight = 20;

    using NameClick = std::function<void(const LiveMessage& row)>;

    static void registerLayout();
    static void unregisterLayout();

    explicit NotificationCell(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> levelLabel() const;
    std::shared_ptr<ui::Label> nameLabel() const;
    std::shared_ptr<ui::Label> giftLabel() const;
    std::shared_ptr<ui::ImageView> giftImageView() const;
    std::shared_ptr<ui::LayoutConstraint> levelWidth() const;
    const LiveMessage& liveMessage() const { return liveMessage_; }

    void setNameClickBlock(NameClick block) { nameClickBlock_ = std::move(block); }
    void setLiveMessage(const LiveMessage& message);

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    LiveMessage liveMessage_;
    NameClick nameClickBlock_;
};

}  // namespace live
