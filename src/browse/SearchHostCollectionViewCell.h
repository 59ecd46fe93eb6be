#pragma once

// SearchHostCollectionViewCell: one host of the host search results (a full-width tile): the
// room cover, the host's round avatar, "<name>的直播间", the location, and while the host is
// live the viewer count and a live badge. A tap on the avatar calls avatarClickAction; a tap
// elsewhere on the cell does nothing.
//
// Built from the interface layout "SearchHostCollectionViewCell" (registerLayout, from the
// registration function; a grid registers it under cellWithReuseIdentifier()). Its outlets,
// held weakly, are imgAvatar, lblBigAvatar (the cover), lblName, lblLocation, lblViewCount and
// lblLiving, each carrying its name as accessibility id. Loading makes the avatar take touches
// and attaches its tap recogniser.
//
// Main thread only.

#include <functional>
#include <memory>

#include "models/browse/HostInfo.h"
#include "ui/CollectionViewCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"

namespace browse {

class SearchHostCollectionViewCell : public ui::CollectionViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(SearchHostCollectionViewCell, ui::CollectionViewCell)

public:
    static constexpr const char* kLayoutName = "SearchHostCollectionViewCell";
    static constexpr const char* kPlaceholderImage = "avatar";
    static constexpr const char* kBadgeText = "直播中";
    static constexpr const char* kNameSuffix = "的直播间";
    static constexpr double kAvatarSide = 34;
    static constexpr double kAvatarCornerRadius = 17;

    static const char* cellWithReuseIdentifier() { return "SearchHostCollectionViewCellId"; }
    static void registerLayout();
    static void unregisterLayout();

    explicit SearchHostCollectionViewCell(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> imgAvatar() const { return outlet<ui::ImageView>("imgAvatar"); }
    std::shared_ptr<ui::ImageView> lblBigAvatar() const { return outlet<ui::ImageView>("lblBigAvatar"); }
    std::shared_ptr<ui::Label> lblName() const { return outlet<ui::Label>("lblName"); }
    std::shared_ptr<ui::Label> lblLocation() const { return outlet<ui::Label>("lblLocation"); }
    std::shared_ptr<ui::Label> lblViewCount() const { return outlet<ui::Label>("lblViewCount"); }
    std::shared_ptr<ui::Label> lblLiving() const { return outlet<ui::Label>("lblLiving"); }

    // Called by a tap on the avatar.
    std::function<void()> avatarClickAction;

    // Fills the cell from a host record.
    void showHost(const HostInfo& host);

    void awakeFromNib() override;
    void layoutSubviews() override;
};

}  // namespace browse
