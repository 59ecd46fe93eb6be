#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "live/LiveRightIconViewDelegate.h"
#include "models/live/LiveInfo.h"
#include "models/live/UserAvatarModel.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"

namespace ui {
class RefreshControl;
}

namespace live {

// The strip of the room's viewers in the overlay's header: 33 x 33 avatars side by side,
// 5 pt apart, scrolling horizontally. Its own data source and delegate.
//
// Given the room (setLiveInfo) and set up (loadNewConfig), it asks for the room's viewers once
// ("/confined/channelUsers"); a failure leaves it as it was. Its end-of-list control (shown
// once the first list has arrived) asks again, when the strip is at its right end, and
// replaces the list: the operation has no pages, so a second answer repeats the first and
// appending would show every viewer twice.
// A tap on an avatar tells the delegate the viewer's user id.
//
// Main thread only.
class LiveRightIconView : public ui::CollectionView,
                          public ui::CollectionViewDataSource,
                          public ui::CollectionViewDelegate {
    QV_VIEW_CLASS(LiveRightIconView, ui::CollectionView)

public:
    static constexpr double kItemSide = 33;
    static constexpr double kItemSpacing = 5;
    static constexpr double kAvatarSide = 35;

    static std::shared_ptr<LiveRightIconView> make(const ui::Rect& frame);
    explicit LiveRightIconView(const ui::Rect& frame);

    const std::shared_ptr<LiveInfo>& liveInfo() const { return liveInfo_; }
    void setLiveInfo(std::shared_ptr<LiveInfo> info) { liveInfo_ = std::move(info); }
    // The viewers shown.
    const std::vector<UserAvatarModel>& datas() const { return datas_; }

    std::shared_ptr<LiveRightIconViewDelegate> rightIconDelegate() const { return rightIconDelegate_.lock(); }
    void setRightIconDelegate(std::weak_ptr<LiveRightIconViewDelegate> delegate) {
        rightIconDelegate_ = std::move(delegate);
    }

    // Sets the strip up once and asks for the viewers (only the first call asks).
    void loadNewConfig();
    // The end-of-list control's action: at the strip's right end, asks again and replaces the
    // list.
    void loadMoreDatas();
    const std::shared_ptr<ui::RefreshControl>& footer() const { return footer_; }

    long numberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& path) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;

private:
    void request();
    void onViewers(const std::vector<UserAvatarModel>& viewers);
    void onFailed(const std::optional<std::string>& msg);

    std::shared_ptr<LiveInfo> liveInfo_;
    std::vector<UserAvatarModel> datas_;
    std::weak_ptr<LiveRightIconViewDelegate> rightIconDelegate_;
    std::shared_ptr<ui::RefreshControl> footer_;
    bool configured_ = false;
};

}  // namespace live
