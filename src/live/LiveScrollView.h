#pragma once

#include <cstdint>
#include <memory>

#include "models/live/LiveInfo.h"
#include "ui/ScrollView.h"

namespace live {

class TovuLiveAnchorView;

// The two-page pager of a room screen: the right page holds the room overlay, the left one is
// empty, so a swipe clears the screen down to the bare video. It pages sideways only, without
// bouncing or indicators, on a clear background.
//
// It opens on the overlay page: the offset is set while it is made, before anyone is its
// delegate, so nobody hears of that first offset. Going, it tears the overlay down.
//
// Main thread only.
class LiveScrollView : public ui::ScrollView {
    QV_VIEW_CLASS(LiveScrollView, ui::ScrollView)

public:
    static std::shared_ptr<LiveScrollView> make(const ui::Rect& frame);
    explicit LiveScrollView(const ui::Rect& frame);
    ~LiveScrollView() override;

    const std::shared_ptr<TovuLiveAnchorView>& anchorView() const { return anchorView_; }

    // The role (TovuLiveAnchorView::kHostRole / kViewerRole), passed on to the overlay.
    std::int64_t toolBarType() const { return toolBarType_; }
    void setToolBarType(std::int64_t type);
    // The room, passed on to the overlay (which then sets itself up for it).
    const std::shared_ptr<LiveInfo>& liveInfo() const { return liveInfo_; }
    void setLiveInfo(std::shared_ptr<LiveInfo> info);

    // The overlay's close flow.
    void closeButtonAction();

protected:
    void didCreate() override;
    void teardown() override;

private:
    std::shared_ptr<TovuLiveAnchorView> anchorView_;
    std::int64_t toolBarType_ = 0;
    std::shared_ptr<LiveInfo> liveInfo_;
};

}  // namespace live
