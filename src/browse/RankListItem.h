#pragma once

// RankListItem: one place of a rank list's podium (91 x 185): the crown, the avatar in a
// coloured ring, the name, the list's value line and the follow button.
//
// Built from the interface layout "RankListItem" (registerLayout, from the registration
// function); outlets avatarImageView, nameLabel, valueLabel, attentButton and crownImageView,
// each carrying its name as accessibility id. Set `type`, then the entry.
//
// The look follows the entry's rankValue (1, 2 and 3 get the crowns "crown-2", "crown-3" and
// "crown-1" with the ring "FFB400", "C5C5C5" and "F4A39B"; any other place no crown and the
// ring of the layout), and its isFollowed (the follow button). The follow button passes the
// login gate of the screen that holds the item; a follow that succeeds marks the item's entry
// followed (if the item still shows it) and tells `followedBlock`. A tap on the avatar opens
// the user's page on that screen's navigation container, without the gate.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/browse/RichRankInfo.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace browse {

class RankListItem : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(RankListItem, ui::View)

public:
    static constexpr const char* kLayoutName = "RankListItem";
    static constexpr double kWidth = 91;
    static constexpr double kHeight = 185;
    static constexpr double kRingWidth = 1.5;
    static constexpr const char* kRingColor = "FFB400";
    static constexpr const char* kFollowColor = "F4A39B";
    static constexpr const char* kFollowedColor = "9C9C9C";

    // The crown and ring of a place; none for places other than 1-3.
    struct PlaceLook {
        const char* crown;
        const char* ring;
    };
    static std::optional<PlaceLook> lookOfPlace(std::int64_t rankValue);

    static void registerLayout();
    static void unregisterLayout();
    static std::shared_ptr<RankListItem> load();

    explicit RankListItem(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> avatarImageView() const { return outlet<ui::ImageView>("avatarImageView"); }
    std::shared_ptr<ui::Label> nameLabel() const { return outlet<ui::Label>("nameLabel"); }
    std::shared_ptr<ui::Label> valueLabel() const { return outlet<ui::Label>("valueLabel"); }
    std::shared_ptr<ui::Button> attentButton() const { return outlet<ui::Button>("attentButton"); }
    std::shared_ptr<ui::ImageView> crownImageView() const { return outlet<ui::ImageView>("crownImageView"); }

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::optional<RichRankInfo>& richRankInfo() const { return richRankInfo_; }
    void setRichRankInfo(const RichRankInfo& entry);

    // Told the user id after a follow from this item succeeded, also when the item has been
    // replaced meanwhile (the block in place at the tap is the one told).
    std::function<void(const std::string& userId)> followedBlock;
    // Shows the item followed when its entry is `userId`'s.
    void showFollowed(const std::string& userId);

    void attentButtonAction();
    void avatarImageViewAction();

    void awakeFromNib() override;

private:
    int type_ = 0;
    std::optional<RichRankInfo> richRankInfo_;
};

}  // namespace browse
