#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "live/LiveEvents.h"
#include "live/LivePlayListener.h"
#include "live/TovuLiveAnchorViewDelegate.h"
#include "models/live/LiveInfo.h"
#include "shell/BaseViewController.h"
#include "ui/ScrollViewDelegate.h"

namespace foundation {
class Notification;
}

namespace livevideo {
class LivePlayer;
}

namespace shell {
struct SystemContent;
}

namespace ui {
class BlockAlertView;
class Button;
}

namespace live {

class LiveOverAlertView;
class LiveScrollView;

// The viewer screen: one live room. The stream plays full screen (the video view beneath every
// other view); over it lies the two-page pager whose right page holds the room overlay and whose
// left page is empty, so a swipe clears the screen down to the bare video, where a close button
// fades in.
//
// Made by the room entry from the entry reply (address and trial flag) and given the room
// before it is pushed; nothing starts before its view is built. Then: the player (from
// livevideo::LiveVideoFactory) plays the address, its buffering and playing events toggle the
// waiting overlay (the first playing event starts the trial countdown of a trial), and a failed
// connection ends in an alert that goes back. Leaving through the overlay's close flow reports
// the exit to the server and quits the room's IM group; the host's end-of-live notice for this
// room replaces everything with the end card. Destroyed, the screen stops playback, quits the
// room's group again and stops observing. The viewer's enter line waits for the entry's join of
// the group (groupJoined): the group refuses lines from non-members.
//
// The status bar is hidden while it shows; the navigation bar is hidden and the idle timer off
// between its will-appear and will-disappear.
//
// Main thread only.
class LivePlayerViewController : public shell::BaseViewController,
                                 public TovuLiveAnchorViewDelegate,
                                 public ui::ScrollViewDelegate,
                                 public livevideo::LivePlayListener {
    QV_VIEW_CLASS(LivePlayerViewController, shell::BaseViewController)

public:
    // The player's set-up.
    static constexpr int kConnectRetryCount = 5;
    // Failures only.
    static constexpr int kPlayerLogLevel = 3;
    // The connection-failed alert.
    static constexpr const char* kConnectFailedTitle = "提示";
    static constexpr const char* kConnectFailedMessage = "连接不到服务器，请重新进入直播间";
    static constexpr const char* kConnectFailedButton = "确定";
    // The close button of the clean page (CleanPageCloseButton).
    static constexpr const char* kCloseButtonId = "closeButton";
    // The end card.
    static constexpr const char* kWatchedFormatSuffix = "人观看";
    static constexpr const char* kWatchedSuffixColor = "9c9c9c";
    static constexpr double kWatchedFontSize = 15;
    static constexpr double kCardButtonCornerRadius = 20;
    static constexpr double kCardSlideDuration = 0.3;
    static constexpr double kCardSpringDamping = 2.0;
    static constexpr double kCardSpringVelocity = 2.0;
    static constexpr const char* kFollowedText = "关注成功";
    static constexpr std::int64_t kFollowAction = 1;

    // A new screen for the entry reply's play address and trial flag.
    static std::shared_ptr<LivePlayerViewController> initWithRtmpUrl(std::string rtmpUrl, bool isTrysee);
    LivePlayerViewController(std::string rtmpUrl, bool isTrysee);
    ~LivePlayerViewController() override;

    const std::string& rtmpUrl() const { return rtmpUrl_; }
    bool isTrysee() const { return isTrysee_; }
    // The room; shared with the pager and the overlay.
    const std::shared_ptr<LiveInfo>& currentLiveInfo() const { return currentLiveInfo_; }
    void setCurrentLiveInfo(std::shared_ptr<LiveInfo> info) { currentLiveInfo_ = std::move(info); }

    // Made on first use.
    const std::shared_ptr<livevideo::LivePlayer>& livePlayer();
    const std::shared_ptr<LiveScrollView>& scrollView();
    // Null until the first scroll of the pager.
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    // The end card; null until the live has ended.
    const std::shared_ptr<LiveOverAlertView>& overView() const { return overView_; }
    // The first playing event has been handled.
    bool isOnce() const { return isOnce_; }

    // Plays the room's address (play type RTMP) and logs the start result.
    void startLive();

    // The room entry's join of the room's IM group succeeded: the overlay sends the viewer's
    // enter line, at once or, before the view is built, right after the room is set up. Not
    // once the viewer has left the room or its live has ended.
    void groupJoined();

    // --- overlay delegate
    // Goes back, reports the exit (with `isShut`) and quits the room's group.
    void closeAction(TovuLiveAnchorView& overlay, bool isShut) override;
    // Stops playback; resumeLive plays the same address again.
    void pauseLive() override;
    void resumeLive() override;

    // --- player listener
    void onPlayEvent(int code, const livevideo::LiveParams& params) override;
    void onNetStatus(const livevideo::LiveParams& /*params*/) override {}

    // --- pager
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // Observer of "HostLiveOverNotification": the host ended the live. A notice that names
    // another room (its roomId or groupId, or its host userId, differing from this room's where
    // both are known) is ignored; so is one that arrives after the end card.
    void liveOverNoti(const foundation::Notification& notification);

    // --- appearance
    bool prefersStatusBarHidden() const override { return true; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void initUIView() override;
    void teardown() override;

private:
    bool isForThisRoom(const shell::SystemContent& content) const;
    void showOverView(const shell::SystemContent& content);
    void attentHost();
    void onFollowed(const api::Task& task, std::int64_t status);
    void onFollowFailed(const std::optional<std::string>& msg);
    void connectionFailed();
    void closeButtonTapped();
    void quitRoomGroup() const;
    void sendEnterLineIfJoined();

    std::string rtmpUrl_;
    bool isTrysee_ = false;
    std::shared_ptr<LiveInfo> currentLiveInfo_;
    std::shared_ptr<livevideo::LivePlayer> livePlayer_;
    std::shared_ptr<LiveScrollView> scrollView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<LiveOverAlertView> overView_;
    // The connection-failed alert: it lives on the window, so a screen closed another way
    // (another room entered) takes it down with it.
    std::weak_ptr<ui::BlockAlertView> failedAlert_;
    // The host to follow from the end card (the notice's userId).
    std::optional<std::string> endedHostId_;
    bool isOnce_ = false;
    bool groupJoined_ = false;
    // The viewer confirmed leaving: the group is being quit.
    bool left_ = false;
};

}  // namespace live
