#pragma once

// CharmRankBottomCell: a charm rank row from the fourth place on (layout
// "CharmRankBottomCell", 60 high): the avatar as a circle with the default placeholder, and
// the charm line "送出<charm, six decimals>Quenvox魅力", the part before the number in "282828",
// the number and everything after it in "EA4335".
//
// Main thread only.

#include <string>

#include "browse/CharmRankCell.h"

namespace browse {

class CharmRankBottomCell : public CharmRankCell {
    QV_VIEW_CLASS(CharmRankBottomCell, CharmRankCell)

public:
    static constexpr const char* kLayoutName = "CharmRankBottomCell";
    static constexpr const char* kLeadColor = "282828";
    static constexpr const char* kValueColor = "EA4335";

    static std::string reuseIdentifier() { return std::string(kLayoutName) + "Id"; }
    static void registerLayout();
    static void unregisterLayout();

    using CharmRankCell::CharmRankCell;

protected:
    void showAvatar(const CharmUser& user) override;
    ui::AttributedString charmText(const CharmUser& user) const override;
};

}  // namespace browse
