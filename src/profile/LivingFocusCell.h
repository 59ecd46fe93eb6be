#pragma once

// LivingFocusCell: a row of the follow screen's live-now list, 225 pt: the user's round
// avatar, the name (at most 120 pt wide), the location and "%@人在看" (0 without a viewer
// count) above the live's cover (not rounded) with the live badge "直播" on it.
// From the interface layout "LivingFocusCell", registered and dequeued as "LivingFocusCellId";
// outlets (also accessibility ids) avatarImageView, nameLabel (nameLabelWidth), locationLabel,
// viewerCountLabel, coverImageView, liveButton.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "models/profile/FocusUser.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace profile {

class LivingFocusCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(LivingFocusCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "LivingFocusCell";
    static constexpr const char* kReuseIdentifier = "LivingFocusCellId";
    static constexpr double kHeight = 225;
    static constexpr double kNameCap = 120;
    static constexpr const char* kViewersFormat = "%@人在看";
    static constexpr const char* kLiveBadge = "直播";

    // The class name and "Id".
    static std::string reuseIdentifier() { return kReuseIdentifier; }
    static void registerLayout();
    static void unregisterLayout();

    explicit LivingFocusCell(Style style = Style::Default, std::string reuseIdentifier = {});

    const std::optional<FocusUser>& focusUser() const { return focusUser_; }
    void setFocusUser(const FocusUser& user);

    void awakeFromNib() override;

private:
    std::optional<FocusUser> focusUser_;
};

}  // namespace profile
