/*
 * Runs a host's broadcast screen from the camera preview to the end-of-live summary. initUIView
 * starts the preview, then either pushes at once (task route) or shows the start form; the form's
 * start goes through startLive, onStarted and beginPushWithRtmpUrl. The publisher and the pager
 * are made on first use and are shared by the push, event and close paths. pushStarted_ tells
 * onPushEvent whether a failure came before or after the push started. closeAction sends the
 * reports and stops the push, onStopped shows the summary, and leaveSummary leaves the screen.
 */
#include "live/HostLiveViewController.h"

#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "im/ImClient.h"
#include "live/CleanPageCloseButton.h"
#include "live/EndLiveAlert.h"
#include "live/LivePushConfig.h"
#include "live/LivePusher.h"
#include "live/LiveScrollView.h"
#include "live/LiveVideoFactory.h"
#include "live/StartLivingView.h"
#include "live/TovuLiveAnchorView.h"
#include "ui/AlertPresenter.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace live {

namespace {

// True only for text that is set and non-empty, so an absent value and "" count the same.
bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

std::shared_ptr<HostLiveViewController> HostLiveViewController::make() {
    return foundation::Object::create<HostLiveViewController>();
}

// Only stores the values; initUIView picks the route later through isTaskRoute.
std::shared_ptr<HostLiveViewController> HostLiveViewController::initWithTaskInfo(
    std::optional<tasks::TaskInfo> taskInfo, std::optional<std::string> url, std::optional<std::string> roomId,
    std::optional<std::string> channelId, std::optional<std::string> groupId) {
    auto screen = make();
    screen->taskInfo_ = std::move(taskInfo);
    screen->livePushUrl_ = std::move(url);
    screen->roomId_ = std::move(roomId);
    screen->channelId_ = std::move(channelId);
    screen->groupId_ = std::move(groupId);
    return screen;
}

HostLiveViewController::HostLiveViewController() = default;

HostLiveViewController::~HostLiveViewController() = default;

// Both parts are needed: a want order whose push address is empty still takes the form route.
bool HostLiveViewController::isTaskRoute() const { return taskInfo_.has_value() && present(livePushUrl_); }

// --- set-up ---------------------------------------------------------------------------------

void HostLiveViewController::initUIView() {
    // Behind everything added later.
    livePublisher()->startPreview(view());
    // The task route pushes right away and returns, so no form is made and startView_ stays null.
    if (isTaskRoute()) {
        beginPushWithRtmpUrl(*livePushUrl_);
        return;
    }
    const ui::Size screen = ui::Screen::main().size();
    startView_ = StartLivingView::make({0, 0, screen.width, screen.height});
    startView_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(startView_);
    // The form's callbacks hold the screen weakly: closing pops it from the navigation stack, and
    // starting calls startLive only while the screen is alive.
    std::weak_ptr<HostLiveViewController> weak = weakSelf<HostLiveViewController>();
    startView_->closeLiveNoti(
        [weak] {
            auto self = weak.lock();
            if (auto nav = self ? self->navigationController() : nullptr) nav->popViewController(true);
        },
        weakly(&HostLiveViewController::startLive));
}

const std::shared_ptr<livevideo::LivePusher>& HostLiveViewController::livePublisher() {
    // The first call makes the configuration and the publisher; initUIView makes that first call,
    // so the preview starts before any other set-up.
    if (livePublisher_) return livePublisher_;
    pushConfig_ = std::make_shared<livevideo::LivePushConfig>();
    pushConfig_->beautyLevel = kBeautyLevel;
    pushConfig_->whiteningLevel = kWhiteningLevel;
    pushConfig_->enableAutoBitrate = true;
    pushConfig_->enableNoiseSuppression = true;
    livePublisher_ = livevideo::LiveVideoFactory::makePusher(pushConfig_);
    // The publisher keeps this configuration: switched off after creation, as it must be.
    pushConfig_->enableHWAcceleration = false;
    // The publisher reaches the screen only through a weak listener, so it does not keep the
    // screen alive.
    livePublisher_->setListener(std::weak_ptr<livevideo::LivePushListener>(sharedSelf<HostLiveViewController>()));
    return livePublisher_;
}

const std::shared_ptr<LiveScrollView>& HostLiveViewController::scrollView() {
    // Made hidden on first use, which comes from beginPushWithRtmpUrl, so it sits above the
    // preview and the form; this screen is its delegate so that scrollViewDidScroll sees its
    // scrolls.
    if (!scrollView_) {
        const ui::Size screen = ui::Screen::main().size();
        scrollView_ = LiveScrollView::make({0, 0, screen.width, screen.height});
        scrollView_->setToolBarType(TovuLiveAnchorView::kHostRole);
        scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedSelf<HostLiveViewController>()));
        scrollView_->setHidden(true);
        view()->addSubview(scrollView_);
    }
    return scrollView_;
}

// --- appearance -----------------------------------------------------------------------------

void HostLiveViewController::viewWillAppear(bool animated) {
    shell::BaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
    // The display stays lit while broadcasting.
    ui::Application::shared().setIdleTimerDisabled(true);
}

// Undoes what viewWillAppear set: the navigation bar shows again and the idle timer is back on.
void HostLiveViewController::viewWillDisappear(bool animated) {
    shell::BaseViewController::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
    ui::Application::shared().setIdleTimerDisabled(false);
}

// --- starting -------------------------------------------------------------------------------

void HostLiveViewController::startLive(StartLiveRequestModel model) {
    showWaitingOnFullView();
    // The output rate is always set to "1", replacing any value the form put there.
    model.outputRate.emplace(kOutputRate);
    registerRequest(api::WebClient::sharedClient().startLiveShow(model, weakly(&HostLiveViewController::onStarted),
                                                                 weakly(&HostLiveViewController::onStartFailed)));
}

void HostLiveViewController::onStarted(const std::optional<std::string>& sourceAddress,
                                       const std::optional<std::string>& roomId,
                                       const std::optional<std::string>& groupId,
                                       const std::optional<std::string>& /*txcId*/) {
    // A missing or empty group id skips the IM join; the ids are stored before pushing so that the
    // room record carries them. The txc id is not used.
    if (present(groupId)) joinRoomGroup(*groupId);
    roomId_ = roomId;
    groupId_ = groupId;
    beginPushWithRtmpUrl(sourceAddress.value_or(""));
}

void HostLiveViewController::onStartFailed(const std::optional<std::string>& msg) {
    // The form stays shown, since only a started or failed push hides it.
    hideWaiting();
    showFailure(msg);
}

void HostLiveViewController::joinRoomGroup(const std::string& groupId) const {
    im::ImClient::shared().joinGroup(
        groupId, "", [] { QV_LOG("主播进入直播间"); },
        [](int code, const std::string& msg) { QV_LOGF("主播进入直播间失败 : code : %d  msg : %@", code, msg); });
}

// A fresh room record on each call; the user fields are filled only while someone is signed in.
void HostLiveViewController::beginPushWithRtmpUrl(const std::string& url) {
    liveInfo_ = std::make_shared<LiveInfo>();
    if (const auto& user = shell::QVAPPSingleton::instance().currentLoginUserInfo()) {
        liveInfo_->avatar = user->avatar;
        liveInfo_->userId = user->userId;
        liveInfo_->name = user->name;
        liveInfo_->coverUrl = user->liveCoverUrl;
    }
    liveInfo_->roomId = roomId_;
    liveInfo_->groupId = groupId_;
    scrollView()->setLiveInfo(liveInfo_);
    showWaiting();
    // Reset so that a failure event arriving before the start event counts as a push that could
    // not start.
    pushStarted_ = false;
    const int result = livePublisher()->startPush(url);
    // A negative result is a failure reported at once, handled like a failure event.
    if (result < 0) {
        QV_LOGF("push not started: %d", result);
        pushCouldNotStart();
    }
}

// --- publisher events -----------------------------------------------------------------------

void HostLiveViewController::onPushEvent(int code, const livevideo::LiveParams& params) {
    QV_LOGF("%@ --- %d", livevideo::describe(params), code);
    // Events other than these three are only logged.
    switch (code) {
        case livevideo::PushEvent::PushStarted:
            pushDidStart();
            break;
        case livevideo::PushEvent::ConnectionClosed:
            showToastOnWindow(std::string(kConnectionClosedText));
            break;
        case livevideo::PushEvent::PushFailed:
            // A failure after the push has started is ignored here.
            if (!pushStarted_) pushCouldNotStart();
            break;
        default:
            break;
    }
}

void HostLiveViewController::pushDidStart() {
    pushStarted_ = true;
    hideWaiting();
    showSuccess(std::string(kStartedText));
    // The form is null on the task route, and the pager may not exist yet, hence the checks.
    if (startView_) startView_->setHidden(true);
    if (scrollView_) scrollView_->setHidden(false);
}

void HostLiveViewController::pushCouldNotStart() {
    // Not left under the waiting overlay: the close flow ends the room on the server.
    hideWaiting();
    showToastOnWindow(std::string(kConnectionClosedText));
    // The pager is shown even though the push failed, so its close flow can still reach
    // closeAction.
    if (startView_) startView_->setHidden(true);
    if (scrollView_) scrollView_->setHidden(false);
}

// --- clean page -----------------------------------------------------------------------------

void HostLiveViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Only the pager's scrolls count; the close button is made on the first of them and then
    // follows each scroll.
    if (&scrollView != scrollView_.get()) return;
    if (!closeButton_) {
        closeButton_ = CleanPageCloseButton::make(
            view(), kCloseButtonId, weakly(&HostLiveViewController::closeButtonAction));
    }
    CleanPageCloseButton::follow(*closeButton_, scrollView);
}

void HostLiveViewController::closeButtonAction() {
    // Hands over to the pager's own close flow.
    if (scrollView_) scrollView_->closeButtonAction();
}

// --- camera ---------------------------------------------------------------------------------

void HostLiveViewController::toolBarClick(ui::View& /*toolBar*/, unsigned type) {
    if (type == kCameraButtonType) livePublisher()->switchCamera();
}

// --- ending ---------------------------------------------------------------------------------

void HostLiveViewController::closeAction(TovuLiveAnchorView& /*overlay*/, bool isShut) {
    // An absent or empty room id means no room is known on the server.
    if (!present(roomId_)) {
        // No room on the server to report: stop and leave.
        QV_LOG("no stop or exit report: the live has no roomId");
        livePublisher()->stopPush();
        goBack();
        return;
    }
    auto& client = api::WebClient::sharedClient();
    // The stop reply goes to onStopped or onStopFailed; the exit report uses the room record's id
    // when a record exists, otherwise the screen's own id.
    client.stopLiveShow(roomId_, weakly(&HostLiveViewController::onStopped),
                        weakly(&HostLiveViewController::onStopFailed));
    // The answer changes nothing.
    client.exitChannel(liveInfo_ ? liveInfo_->roomId : roomId_, isShut, {}, {});
    livePublisher()->stopPush();
    // The waiting overlay stays up until the stop report answers.
    showWaiting();
}

void HostLiveViewController::onStopped(const std::optional<CloseLive>& closeLive) {
    // A reply without a payload gives an empty summary.
    showEndLiveView(closeLive.value_or(CloseLive{}));
}

void HostLiveViewController::onStopFailed(const std::optional<std::string>& msg) {
    // The close flow stays open: a second confirmation sends the stop again.
    hideWaiting();
    showFailure(msg);
}

void HostLiveViewController::showEndLiveView(const CloseLive& closeLive) {
    hideWaiting();
    // The overlay's alerts are hidden before the pager is removed.
    if (scrollView_) {
        if (scrollView_->anchorView()) scrollView_->anchorView()->hiddenAllAlert();
        scrollView_->removeFromSuperview();
    }
    auto summary = EndLiveAlert::make(view()->bounds());
    summary->setCloseLive(closeLive);
    summary->setEnterActionBlock(weakly(&HostLiveViewController::leaveSummary));
    // Any earlier summary is dismissed first, so only one presenter is held at a time.
    if (notiAlertController_) notiAlertController_->dismiss(true);
    notiAlertController_ = ui::AlertPresenter::make(summary, ui::AlertPresenter::Style::Alert, false);
    notiAlertController_->present(sharedSelf<HostLiveViewController>(), true);
}

void HostLiveViewController::leaveSummary() {
    // A local copy keeps the presenter alive through the dismissal.
    auto presenter = notiAlertController_;
    if (!presenter) {
        goBack();
        return;
    }
    presenter->dismiss(false, weakly(&HostLiveViewController::goBack));
}

// --- destruction ----------------------------------------------------------------------------

void HostLiveViewController::teardown() {
    if (livePublisher_) {
        // The listener is cleared first, so no push events arrive while the preview and the push
        // stop.
        livePublisher_->setListener({});
        livePublisher_->stopPreview();
        livePublisher_->stopPush();
        livePublisher_.reset();
    }
    scrollView_.reset();
    // The base teardown runs last, after the publisher and the pager are released.
    shell::BaseViewController::teardown();
}

}  // namespace live
