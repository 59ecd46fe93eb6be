#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "live/LiveEvents.h"
#include "live/LivePushListener.h"
#include "live/TovuLiveAnchorViewDelegate.h"
#include "models/live/CloseLive.h"
#include "models/live/LiveInfo.h"
#include "models/live/StartLiveRequestModel.h"
#include "models/tasks/TaskInfo.h"
#include "shell/BaseViewController.h"
#include "ui/ScrollViewDelegate.h"

namespace livevideo {
class LivePusher;
struct LivePushConfig;
}  // namespace livevideo

namespace ui {
class AlertPresenter;
class Button;
}  // namespace ui

namespace live {

class EndLiveAlert;
class LiveScrollView;
class StartLivingView;

// The screen a host broadcasts from. The camera preview shows at once, beneath everything.
// Two ways in:
// - the form route (plain make()): the pre-live form (StartLivingView) lies over the preview;
//   its start sends "/confined/startLiveShow", joins the room's IM group (not awaited, only
//   logged) and pushes to the address of the reply;
// - the task route (initWithTaskInfo, a grabbed want order with its push address): no form,
//   the push starts as soon as the view is set up, and no IM group is joined (the server makes
//   the host a member). With only one of the two the form route is taken.
//
// Pushing begins by building the room record (the signed-in user's name, avatar and cover, the
// screen's room and group ids) and handing it to the pager (LiveScrollView, host role), which
// stays hidden under the waiting overlay until the publisher reports the push started; then
// the form goes and the overlay shows. A closed push connection is a window toast; a push that
// cannot start ends the waiting and shows the pager, so the close flow can still end the room.
//
// Ending (the overlay's close flow confirmed): the stop report, the exit report, the push
// stopped, the waiting overlay; the summary (EndLiveAlert) shows once the stop report has
// answered, and its "确定" leaves the screen. A refused stop report is a toast and the close
// flow stays open to send it again. Without a room id neither report goes: the push stops and
// the screen goes back.
//
// Every server reply and the summary's confirm hold the screen weakly. Destroyed, the screen
// stops the preview and the push. Main thread only.
class HostLiveViewController : public shell::BaseViewController,
                               public TovuLiveAnchorViewDelegate,
                               public ui::ScrollViewDelegate,
                               public livevideo::LivePushListener {
    QV_VIEW_CLASS(HostLiveViewController, shell::BaseViewController)

public:
    // The publisher's filters, on its 0 ... 10 scales.
    static constexpr int kBeautyLevel = 10;
    static constexpr int kWhiteningLevel = 3;
    static constexpr const char* kOutputRate = "1";
    static constexpr const char* kStartedText = "直播成功";
    static constexpr const char* kConnectionClosedText = "推流已被主动断开，请重新直播。";
    // The toolbar's camera button.
    static constexpr unsigned kCameraButtonType = 4;
    // The close button of the clean page (CleanPageCloseButton).
    static constexpr const char* kCloseButtonId = "hostCloseButton";

    // The form route.
    static std::shared_ptr<HostLiveViewController> make();
    // The task route: the grabbed want order and the grab reply's push address and ids.
    static std::shared_ptr<HostLiveViewController> initWithTaskInfo(std::optional<tasks::TaskInfo> taskInfo,
                                                                     std::optional<std::string> url,
                                                                     std::optional<std::string> roomId,
                                                                     std::optional<std::string> channelId,
                                                                     std::optional<std::string> groupId);
    HostLiveViewController();
    ~HostLiveViewController() override;

    const std::optional<tasks::TaskInfo>& taskInfo() const { return taskInfo_; }
    const std::optional<std::string>& livePushUrl() const { return livePushUrl_; }
    const std::optional<std::string>& roomId() const { return roomId_; }
    const std::optional<std::string>& channelId() const { return channelId_; }
    const std::optional<std::string>& groupId() const { return groupId_; }
    // Whether set-up takes the task route: a want order and a push address.
    bool isTaskRoute() const;

    // The room record handed to the overlay; null until pushing begins.
    const std::shared_ptr<LiveInfo>& liveInfo() const { return liveInfo_; }
    // Made on first use (the publisher with its configuration; the pager hidden).
    const std::shared_ptr<livevideo::LivePusher>& livePublisher();
    const std::shared_ptr<LiveScrollView>& scrollView();
    // The form; null on the task route.
    const std::shared_ptr<StartLivingView>& startView() const { return startView_; }
    // Null until the pager's first scroll.
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    // The summary's presenter; null until the summary shows.
    const std::shared_ptr<ui::AlertPresenter>& notiAlertController() const { return notiAlertController_; }

    // Builds the room record, hands it to the overlay, shows the waiting overlay and pushes.
    void beginPushWithRtmpUrl(const std::string& url);
    // The end-of-live summary for the stop report's reply.
    void showEndLiveView(const CloseLive& closeLive);
    // The close button of the clean page: the overlay's close flow.
    void closeButtonAction();

    // --- overlay delegate
    // Ends the live (stop and exit reports, push stopped, waiting overlay).
    void closeAction(TovuLiveAnchorView& overlay, bool isShut) override;
    // The camera button (type 4) switches the camera; other types do nothing.
    void toolBarClick(ui::View& toolBar, unsigned type) override;

    // --- publisher listener
    void onPushEvent(int code, const livevideo::LiveParams& params) override;
    void onNetStatus(const livevideo::LiveParams& /*params*/) override {}

    // --- pager
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // --- appearance
    bool prefersStatusBarHidden() const override { return true; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void initUIView() override;
    void teardown() override;

private:
    void startLive(StartLiveRequestModel model);
    void onStarted(const std::optional<std::string>& sourceAddress, const std::optional<std::string>& roomId,
                   const std::optional<std::string>& groupId,
                   const std::optional<std::string>& txcId);
    void onStartFailed(const std::optional<std::string>& msg);
    void joinRoomGroup(const std::string& groupId) const;
    void pushDidStart();
    void pushCouldNotStart();
    void onStopped(const std::optional<CloseLive>& closeLive);
    void onStopFailed(const std::optional<std::string>& msg);
    void leaveSummary();

    std::optional<tasks::TaskInfo> taskInfo_;
    std::optional<std::string> livePushUrl_;
    std::optional<std::string> roomId_;
    std::optional<std::string> channelId_;
    std::optional<std::string> groupId_;
    std::shared_ptr<LiveInfo> liveInfo_;
    std::shared_ptr<livevideo::LivePushConfig> pushConfig_;
    std::shared_ptr<livevideo::LivePusher> livePublisher_;
    std::shared_ptr<StartLivingView> startView_;
    std::shared_ptr<LiveScrollView> scrollView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::AlertPresenter> notiAlertController_;
    // The publisher has reported the push started (since the last push began).
    bool pushStarted_ = false;
};

}  // namespace live
