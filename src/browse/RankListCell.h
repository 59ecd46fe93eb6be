#pragma once

// RankListCell: a row of a rank list below its podium (63 high): the entry's place "NO.<n>"
// (its rankValue, not the row), the avatar, the name, the list's value line and the follow
// button at the right end.
//
// Built from the interface layout "RankListCell" (registerLayout; tables register it under
// kReuseIdentifier); outlets rankValueLabel, avatarImageView, nameLabel, valueLabel and
// attentButton carry their names as accessibility ids. Set `type`, then the entry. The follow
// button runs `attentButtonBlock` when one is set.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "models/browse/RichRankInfo.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewCell.h"

namespace browse {

class RankListCell : public ui::TableViewCell, public ui::LayoutObject {
    QV_VIEW_CLASS(RankListCell, ui::TableViewCell)

public:
    static constexpr const char* kLayoutName = "RankListCell";
    static constexpr const char* kReuseIdentifier = "RankListCellId";
    static constexpr double kHeight = 63;
    static constexpr const char* kFollowColor = "EA4335";
    static constexpr const char* kFollowedColor = "9c9c9c";

    static void registerLayout();
    static void unregisterLayout();

    explicit RankListCell(Style style = Style::Default, std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> rankValueLabel() const { return outlet<ui::Label>("rankValueLabel"); }
    std::shared_ptr<ui::ImageView> avatarImageView() const { return outlet<ui::ImageView>("avatarImageView"); }
    std::shared_ptr<ui::Label> nameLabel() const { return outlet<ui::Label>("nameLabel"); }
    std::shared_ptr<ui::Label> valueLabel() const { return outlet<ui::Label>("valueLabel"); }
    std::shared_ptr<ui::Button> attentButton() const { return outlet<ui::Button>("attentButton"); }

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::optional<RichRankInfo>& richRankInfo() const { return richRankInfo_; }
    void setRichRankInfo(const RichRankInfo& entry);
    // The follow button's look after a follow of the shown entry succeeded.
    void showFollowed();

    std::function<void()> attentButtonBlock;
    void attentButtonAction();

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    int type_ = 0;
    std::optional<RichRankInfo> richRankInfo_;
};

}  // namespace browse
