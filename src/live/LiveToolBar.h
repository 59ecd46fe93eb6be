#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {
class ImageView;
}

namespace live {

// The room's bottom toolbar: six 35 x 35 icons, tagged with their index 0 to 5 (chat, tasks,
// friends, share, like or camera, gifts). A viewer's toolbar hides the friends icon and moves
// share and like one place left; on both the gift icon sits with its right edge 15 pt from the
// screen's right edge. Host x positions 10, 55, 100, 145, 190, W - 50; viewer 10, 55, (hidden),
// 100, 145, W - 50.
//
// A tap on an icon calls the click block with the icon's index; on a viewer's toolbar a tap on
// the like icon first switches it to "live_thumbs_select", which it keeps. Its role is fixed at
// creation.
//
// Main thread only.
class LiveToolBar : public ui::View {
    QV_VIEW_CLASS(LiveToolBar, ui::View)

public:
    using ClickBlock = std::function<void(LiveToolBar& toolBar, unsigned index)>;

    static constexpr int kIconCount = 6;
    static constexpr double kIconSide = 35;
    static constexpr double kIconStep = 45;
    static constexpr double kFirstX = 10;
    static constexpr double kRightInset = 15;
    // Where the overlay puts it: kBottomGap above the screen's bottom edge, kHeight tall.
    static constexpr double kBottomGap = 45;
    static constexpr double kHeight = 35;
    static constexpr unsigned kFriendIcon = 2;
    static constexpr unsigned kLikeOrCameraIcon = 4;
    static constexpr unsigned kGiftIcon = 5;
    static constexpr const char* kLikedImage = "live_thumbs_select";

    // The icon images of a role (0 host, 1 viewer), in index order.
    static std::array<const char*, kIconCount> toolImages(std::int64_t type);

    // A toolbar of `type` (0 host, 1 viewer) with its icons built.
    static std::shared_ptr<LiveToolBar> initWithFrame(const ui::Rect& frame, std::int64_t type);
    LiveToolBar(const ui::Rect& frame, std::int64_t type);

    std::int64_t toolBarType() const { return toolBarType_; }
    void setClickToolBlock(ClickBlock block) { clickToolBlock_ = std::move(block); }

    // The icon of `index` (0 to 5); null outside.
    std::shared_ptr<ui::ImageView> icon(unsigned index) const;
    // The tap on icon `index`.
    void click(unsigned index);

protected:
    void didCreate() override;

private:
    std::int64_t toolBarType_;
    ClickBlock clickToolBlock_;
    std::vector<std::shared_ptr<ui::ImageView>> icons_;
};

}  // namespace live
