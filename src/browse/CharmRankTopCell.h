#pragma once

// CharmRankTopCell: one of the first three rows of a charm rank (layout "CharmRankTopCell").
// Its avatar size, corner radius and crown follow the entry's rankValue: first place a 60-point
// avatar and "crown-yellow", second a 30-point avatar and the crown of the layout, any other
// place a 30-point avatar and "crown-red". The avatar (placeholder "avatar") has a one-pixel
// theme-coloured ring. The charm line reads "送出 <charm, one decimal> Quenvox魅力" in black 14-pt
// type with the number in the theme colour.
//
// Main thread only.

#include <memory>
#include <string>

#include "browse/CharmRankCell.h"

namespace browse {

class CharmRankTopCell : public CharmRankCell {
    QV_VIEW_CLASS(CharmRankTopCell, CharmRankCell)

public:
    static constexpr const char* kLayoutName = "CharmRankTopCell";
    static constexpr const char* kLayoutCrown = "crown-3";
    static constexpr const char* kFirstCrown = "crown-yellow";
    static constexpr const char* kOtherCrown = "crown-red";
    static constexpr const char* kAvatarPlaceholder = "avatar";
    static constexpr double kNoCornerRadius = 9.5;

    static std::string reuseIdentifier() { return std::string(kLayoutName) + "Id"; }
    static void registerLayout();
    static void unregisterLayout();
    // The avatar's side for a place.
    static double avatarSide(std::int64_t rankValue) { return rankValue == 1 ? 60 : 30; }

    using CharmRankCell::CharmRankCell;

    std::shared_ptr<ui::ImageView> crownImageView() const { return outlet<ui::ImageView>("crownImageView"); }

    void awakeFromNib() override;
    void layoutSubviews() override;

protected:
    void showAvatar(const CharmUser& user) override;
    ui::AttributedString charmText(const CharmUser& user) const override;
};

}  // namespace browse
