#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "live/LiveInfo.h"
#include "live/TovuLiveAnchorViewDelegate.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace ui {
class AlertPresenter;
class BlockAlertView;
class Control;
}  // namespace ui

namespace live {

// The room overlay laid over the stream in a room screen: the hub every in-room feature hangs
// from. It lies on the right page of the room pager (LiveScrollView), which sets its role and
// its room and runs its teardown.
//
// This is the overlay's frame: what the room screens and the pager call of it. It holds the
// room (shared with the screen, so a field one of them writes is seen by both), the role, the
// owning screen as its weakly held delegate and the room's one dialog slot. Header, lines,
// toolbar and the room's dialogs are added to it in place.
//
// Built from the interface layout "TovuLiveAnchorView" (registered on first load). Main thread
// only.
class TovuLiveAnchorView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(TovuLiveAnchorView, ui::View)

public:
    static constexpr const char* kLayoutName = "TovuLiveAnchorView";
    // Roles.
    static constexpr std::int64_t kHostRole = 0;
    static constexpr std::int64_t kViewerRole = 1;
    // The leave question until the room's hint dialog takes its place.
    static constexpr const char* kViewerLeaveQuestion = "确定结束观看吗?";
    static constexpr const char* kHostLeaveQuestion = "确定结束直播吗?";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kConfirmTitle = "确定";

    // A new overlay from its interface layout (registered first when the registry lacks it).
    static std::shared_ptr<TovuLiveAnchorView> load();
    static void registerLayout();

    explicit TovuLiveAnchorView(const ui::Rect& frame = {});
    ~TovuLiveAnchorView() override;

    // The room. Setting it runs the per-room set-up: the owning screen (the first screen up the
    // view tree) becomes the delegate when it is one.
    const std::shared_ptr<LiveInfo>& liveInfo() const { return liveInfo_; }
    void setLiveInfo(std::shared_ptr<LiveInfo> info);

    // Role: kHostRole or kViewerRole.
    std::int64_t toolBarType() const { return toolBarType_; }
    void setToolBarType(std::int64_t type);

    std::shared_ptr<TovuLiveAnchorViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TovuLiveAnchorViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The close flow: asks whether to leave and, confirmed, tells the delegate (not shut).
    // `sender` may be null.
    void closeButtonAction(ui::Control* sender);
    // Closes the dialog in the slot (and the leave question), animated.
    void hiddenAllAlert();
    // The room dialog opened last; null when none is open.
    const std::shared_ptr<ui::AlertPresenter>& notiAlertController() const { return notiAlertController_; }
    void setNotiAlertController(std::shared_ptr<ui::AlertPresenter> presenter);

    // Starts the trial countdown (the trial's own flow hangs here).
    void countDownBegin();
    int countDownBeginCount() const { return countDownBegins_; }

    // Teardown: stops observing and lets the overlay's timers go. Safe to run more than once;
    // the pager runs it when it goes, and the overlay again on its own destruction.
    void destructionNoti();
    bool isTornDown() const { return tornDown_; }

protected:
    void teardown() override;

private:
    std::shared_ptr<LiveInfo> liveInfo_;
    std::int64_t toolBarType_ = kViewerRole;
    std::weak_ptr<TovuLiveAnchorViewDelegate> delegate_;
    std::shared_ptr<ui::AlertPresenter> notiAlertController_;
    std::weak_ptr<ui::BlockAlertView> leaveQuestion_;
    int countDownBegins_ = 0;
    bool tornDown_ = false;
};

}  // namespace live
