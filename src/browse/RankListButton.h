#pragma once

// RankListButton: the discovery tab's four ways into the rank lists (layout "RankListButton":
// four buttons in a row, each a picture over its list's name, tagged kFirstTag + index and
// carrying the id "rankButton<index>"). A tap calls rankListButtonClick with the index 0-3.
//
// Main thread only.

#include <array>
#include <functional>
#include <memory>

#include "ui/Button.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace browse {

class RankListButton : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(RankListButton, ui::View)

public:
    static constexpr const char* kLayoutName = "RankListButton";
    static constexpr long kFirstTag = 72501;
    static constexpr std::size_t kCount = 4;
    // In index order: the lists the discovery tab opens with that index.
    static constexpr std::array<const char*, kCount> kTitles = {"人气榜", "红人榜", "个性榜", "富豪榜"};
    static constexpr std::array<const char*, kCount> kImages = {"rank-popular", "rank-star", "rank-character",
                                                                "rank-rich"};

    static void registerLayout();
    static void unregisterLayout();
    static std::shared_ptr<RankListButton> load();

    explicit RankListButton(const ui::Rect& frame = {});

    // The button of index 0-3 (null for any other).
    std::shared_ptr<ui::Button> button(std::size_t index) const;

    std::function<void(long index)> rankListButtonClick;
    void buttonClick(ui::Control& sender);

    void layoutSubviews() override;
};

}  // namespace browse
