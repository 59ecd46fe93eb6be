#pragma once

// SearchRoomCollectionViewCell: one room of a room grid (a channel's page, the room results of
// search): the cover, the room's name, how many watch, a lock when the room has a password and
// the live badge.
//
// Built from the interface layout "SearchRoomCollectionViewCell" (registerLayout, from the
// registration function; a grid registers it under cellWithReuseIdentifier()). Its outlets,
// held weakly, are imgAvatar, lblRoomName, lblViewCount, roomLockImageView and lblLinving, each
// carrying its name as accessibility id. Loading gives the badge its look (corner radius 3,
// clipped, no border, black at 40 % behind its text).
//
// Main thread only.

#include <memory>
#include <string>

#include "models/live/LiveInfo.h"
#include "ui/CollectionViewCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"

namespace browse {

class SearchRoomCollectionViewCell : public ui::CollectionViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(SearchRoomCollectionViewCell, ui::CollectionViewCell)

public:
    static constexpr const char* kLayoutName = "SearchRoomCollectionViewCell";
    static constexpr const char* kPlaceholderImage = "HotSee";
    static constexpr const char* kLockImage = "roomLock";
    static constexpr const char* kBadgeText = "直播";
    static constexpr const char* kRoomNameSuffix = "的直播间";
    static constexpr const char* kViewCountSuffix = "人观看";

    static const char* cellWithReuseIdentifier() { return "SearchRoomCollectionViewCellId"; }
    static void registerLayout();
    static void unregisterLayout();

    explicit SearchRoomCollectionViewCell(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> imgAvatar() const { return outlet<ui::ImageView>("imgAvatar"); }
    std::shared_ptr<ui::Label> lblRoomName() const { return outlet<ui::Label>("lblRoomName"); }
    std::shared_ptr<ui::Label> lblViewCount() const { return outlet<ui::Label>("lblViewCount"); }
    std::shared_ptr<ui::ImageView> roomLockImageView() const { return outlet<ui::ImageView>("roomLockImageView"); }
    std::shared_ptr<ui::Label> lblLinving() const { return outlet<ui::Label>("lblLinving"); }

    // Fills the cell: the cover (placeholder "HotSee" until it loads), "<name>的直播间",
    // "<viewers>人观看", the lock shown only for a room with a password.
    void showRoom(const live::LiveInfo& room);

    void awakeFromNib() override;
    void layoutSubviews() override;
};

}  // namespace browse
