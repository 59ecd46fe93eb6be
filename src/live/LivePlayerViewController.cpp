/*
 * Runs a viewer's live room screen, which owns the player, the two-page pager and, once the live
 * ends, the end card. initUIView adds the pager, hands it the room, tries the enter line, starts
 * playback and subscribes to the host's end-of-live notice. Player events then drive the waiting
 * overlay, the trial countdown and the connection-failed alert. The enter line goes out only after
 * both the view is built and groupJoined has been called, and never once left_ or overView_ is
 * set. The end card replaces the pager, and its buttons reach attentHost and goBack through weak
 * callbacks; teardown stops the player, drops the pager and quits the room's group.
 */
#include "live/LivePlayerViewController.h"

#include <utility>

#include "api/NotificationNames.h"
#include "api/WebClient.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "im/ImClient.h"
#include "live/CleanPageCloseButton.h"
#include "live/LiveOverAlertView.h"
#include "live/LivePlayer.h"
#include "live/LiveScrollView.h"
#include "live/LiveVideoFactory.h"
#include "live/TovuLiveAnchorView.h"
#include "models/profile/ChangeToUserFocusStatusRequestModel.h"
#include "models/shell/SystemNotiModel.h"
#include "shell/ColorHex.h"
#include "shell/ToolMethod.h"
#include "ui/Application.h"
#include "ui/BlockAlertView.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"

namespace live {

namespace {

// True unless both texts are known (non-empty) and differ.
bool agreeWhereKnown(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // Example: "12" against an empty or missing text gives true; "12" against "13" gives false.
    if (!a || !b || a->empty() || b->empty()) return true;
    return *a == *b;
}

void styleCardButton(const std::shared_ptr<ui::Button>& button) {
    if (!button) return;
    // With the card's 40-high buttons a radius of 20 rounds both ends fully.
    button->layer()->setCornerRadius(LivePlayerViewController::kCardButtonCornerRadius);
    button->setClipsToBounds(true);
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(ui::Color::white());
}

}  // namespace

std::shared_ptr<LivePlayerViewController> LivePlayerViewController::initWithRtmpUrl(std::string rtmpUrl,
                                                                                    bool isTrysee) {
    return foundation::Object::create<LivePlayerViewController>(std::move(rtmpUrl), isTrysee);
}

LivePlayerViewController::LivePlayerViewController(std::string rtmpUrl, bool isTrysee)
    : rtmpUrl_(std::move(rtmpUrl)), isTrysee_(isTrysee) {}

LivePlayerViewController::~LivePlayerViewController() = default;

// --- build ----------------------------------------------------------------------------------

void LivePlayerViewController::initUIView() {
    const auto& pager = scrollView();
    pager->setToolBarType(TovuLiveAnchorView::kViewerRole);
    // The pager holds the screen only weakly as its delegate.
    pager->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedSelf<LivePlayerViewController>()));
    view()->addSubview(pager);
    pager->setLiveInfo(currentLiveInfo_);
    // This covers a groupJoined that arrived before the view was built; a later one sends the line
    // itself.
    sendEnterLineIfJoined();

    startLive();

    std::weak_ptr<LivePlayerViewController> weak = weakSelf<LivePlayerViewController>();
    foundation::NotificationCenter::defaultCenter().addObserver(
        weak, shell::HostLiveOverNotification, weakly(&LivePlayerViewController::liveOverNoti));
}

const std::shared_ptr<LiveScrollView>& LivePlayerViewController::scrollView() {
    // Asked before the view exists, loading the view builds the pager first.
    const ui::Rect bounds = view()->bounds();
    if (!scrollView_) scrollView_ = LiveScrollView::make(bounds);
    return scrollView_;
}

const std::shared_ptr<livevideo::LivePlayer>& LivePlayerViewController::livePlayer() {
    // Asked before the view exists, loading the view makes the player first.
    const auto& screenView = view();
    if (livePlayer_) return livePlayer_;
    livevideo::LivePlayConfig config;
    config.enableAutoAdjustCacheTime = true;
    config.connectRetryCount = kConnectRetryCount;
    config.logLevel = kPlayerLogLevel;
    config.enableHWAcceleration = false;
    livePlayer_ = livevideo::LiveVideoFactory::makePlayer(config);
    livePlayer_->setupVideoWidget(screenView->bounds(), screenView, 0);
    // The player holds the screen only weakly as its listener.
    livePlayer_->setListener(std::weak_ptr<livevideo::LivePlayListener>(sharedSelf<LivePlayerViewController>()));
    return livePlayer_;
}

// --- appearance -----------------------------------------------------------------------------

void LivePlayerViewController::viewWillAppear(bool animated) {
    shell::BaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
    // The display must not dim during the live.
    ui::Application::shared().setIdleTimerDisabled(true);
}

void LivePlayerViewController::viewWillDisappear(bool animated) {
    shell::BaseViewController::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
    // Undoes both of viewWillAppear's changes.
    ui::Application::shared().setIdleTimerDisabled(false);
}

// --- playback -------------------------------------------------------------------------------

void LivePlayerViewController::startLive() {
    // The result is only logged; a failed connection is handled later by the ConnectFailed event.
    const int result = livePlayer()->startPlay(rtmpUrl_, livevideo::LivePlayType::Rtmp);
    QV_LOGF("播放结果：%d", result);
}

// Resuming calls startLive again on the same player instance with the same address.
void LivePlayerViewController::pauseLive() { livePlayer()->stopPlay(); }

void LivePlayerViewController::resumeLive() { startLive(); }

void LivePlayerViewController::onPlayEvent(int code, const livevideo::LiveParams& params) {
    QV_LOGF("onPlayEvent %@  EvtID%d", livevideo::describe(params), code);
    switch (code) {
        case livevideo::PlayEvent::Buffering:
            showWaiting();
            break;
        case livevideo::PlayEvent::Playing:
            hideWaiting();
            // isOnce_ is set even in a non-trial room, so only the very first Playing event can
            // start the countdown, not one after rebuffering.
            if (!isOnce_) {
                if (isTrysee_ && scrollView_ && scrollView_->anchorView()) scrollView_->anchorView()->countDownBegin();
                isOnce_ = true;
            }
            break;
        case livevideo::PlayEvent::ConnectFailed:
            connectionFailed();
            break;
        default:
            break;
    }
}

void LivePlayerViewController::connectionFailed() {
    hideWaiting();
    // The room's own dialogs are hidden so the alert is not shown beneath them.
    if (scrollView_ && scrollView_->anchorView()) scrollView_->anchorView()->hiddenAllAlert();
    std::weak_ptr<LivePlayerViewController> weak = weakSelf<LivePlayerViewController>();
    // The alert captures the screen weakly, and its only button goes back; the button index is
    // ignored.
    auto alert = ui::BlockAlertView::make(kConnectFailedTitle, kConnectFailedMessage, std::nullopt,
                                          {kConnectFailedButton}, [weak](long) {
                                              if (auto self = weak.lock()) self->goBack();
                                          });
    // Held weakly: teardown dismisses the alert only if it is still alive.
    failedAlert_ = alert;
    alert->show();
}

// --- the room's group -----------------------------------------------------------------------

void LivePlayerViewController::groupJoined() {
    // groupJoined_ stays true, so a view built later still sends the line from initUIView.
    groupJoined_ = true;
    sendEnterLineIfJoined();
}

void LivePlayerViewController::sendEnterLineIfJoined() {
    // A join answered after the viewer left or the live ended announces nobody.
    if (!groupJoined_ || left_ || overView_) return;
    if (scrollView_ && scrollView_->anchorView()) scrollView_->anchorView()->sendEnterLine();
}

// --- pager and close button -----------------------------------------------------------------

void LivePlayerViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Only scrolls of the pager itself move the close button.
    if (&scrollView != scrollView_.get()) return;
    // Made on the first pager scroll and added to the root view.
    if (!closeButton_) {
        closeButton_ = CleanPageCloseButton::make(
            view(), kCloseButtonId, weakly(&LivePlayerViewController::closeButtonTapped));
    }
    CleanPageCloseButton::follow(*closeButton_, scrollView);
}

void LivePlayerViewController::closeButtonTapped() {
    if (scrollView_) scrollView_->closeButtonAction();
}

// --- leaving --------------------------------------------------------------------------------

void LivePlayerViewController::closeAction(TovuLiveAnchorView& /*overlay*/, bool isShut) {
    // The strong reference keeps the screen alive while goBack removes it, so the exit report and
    // the group quit still run.
    auto keep = sharedSelf<LivePlayerViewController>();
    // Set before anything else, so a groupJoined answered after this sends no enter line.
    left_ = true;
    goBack();
    const auto roomId = currentLiveInfo_ ? currentLiveInfo_->roomId : std::nullopt;
    if (roomId) {
        // The report goes out whatever becomes of the screen; its answer changes nothing.
        api::WebClient::sharedClient().exitChannel(roomId, isShut, {}, {});
    } else {
        QV_LOG("no exit report: the room has no roomId");
    }
    quitRoomGroup();
}

void LivePlayerViewController::quitRoomGroup() const {
    const auto groupId = currentLiveInfo_ ? currentLiveInfo_->groupId : std::nullopt;
    // A room without a groupId, or with an empty one, quits nothing. This runs from both
    // closeAction and teardown, so a room that is left quits its group twice.
    if (!groupId || groupId->empty()) return;
    im::ImClient::shared().quitGroup(*groupId, {}, {});
}

// --- end of live ----------------------------------------------------------------------------

bool LivePlayerViewController::isForThisRoom(const shell::SystemContent& content) const {
    // Without room info, every notice counts as this room's.
    if (!currentLiveInfo_) return true;
    // Example: a notice with roomId "5" in room "5" but groupId "g2" against "g1" is rejected; an
    // empty groupId on either side would pass.
    return agreeWhereKnown(content.roomId, currentLiveInfo_->roomId) &&
           agreeWhereKnown(content.groupId, currentLiveInfo_->groupId) &&
           agreeWhereKnown(content.userId, currentLiveInfo_->userId);
}

void LivePlayerViewController::liveOverNoti(const foundation::Notification& notification) {
    auto model = notification.objectAs<shell::SystemNotiModel>();
    if (!model) return;
    if (!isForThisRoom(model->content)) {
        QV_LOGF("end-of-live notice for room %@ ignored in room %@", model->content.roomId,
                currentLiveInfo_ ? currentLiveInfo_->roomId : std::nullopt);
        return;
    }
    // Repeated notices after the first are dropped here.
    if (overView_) {
        QV_LOG("end-of-live notice ignored: the end card already shows");
        return;
    }
    // No further events; playback itself stops with the screen.
    if (livePlayer_) livePlayer_->setListener({});
    if (scrollView_) {
        if (scrollView_->anchorView()) scrollView_->anchorView()->hiddenAllAlert();
        // The pager leaves the screen, but scrollView_ still holds it until teardown.
        scrollView_->removeFromSuperview();
    }
    hideWaiting();
    showOverView(model->content);
}

void LivePlayerViewController::showOverView(const shell::SystemContent& content) {
    // The follow request later targets this id.
    endedHostId_ = content.userId;
    // Example: 128 viewers give "128".
    const std::string count = foundation::Format::format("%zd", content.roomPersonCnt);
    // The card's factory does not apply the frame argument; the frame is set below.
    auto card = LiveOverAlertView::liveOverViewWithFrame(
        view()->bounds(),
        weakly(&LivePlayerViewController::attentHost),
        weakly(&LivePlayerViewController::goBack),
        count);
    // With no card, overView_ stays null, so a later notice can try again.
    if (!card) return;
    overView_ = card;

    ui::TextAttributes countAttributes;
    countAttributes.font = ui::Font::systemFont(kWatchedFontSize);
    countAttributes.color = ui::Color::white();
    ui::TextAttributes suffixAttributes;
    suffixAttributes.font = ui::Font::systemFont(kWatchedFontSize);
    suffixAttributes.color = shell::ColorHex::hexStringToColor(kWatchedSuffixColor);
    // Replaces the card's plain count with the count in white followed by the suffix in grey.
    if (auto label = card->seeCountLabel()) {
        label->setAttributedText(shell::ToolMethod::attributedString(count + kWatchedFormatSuffix, count,
                                                                     countAttributes, kWatchedFormatSuffix,
                                                                     suffixAttributes));
    }
    styleCardButton(card->attentHostButton());
    styleCardButton(card->backButton());

    const ui::Size screen = ui::Screen::main().size();
    // The card starts one screen height below the top and springs up to fill the screen; both
    // frames use the screen's size, not the view's bounds.
    card->setFrame({0, screen.height, screen.width, screen.height});
    view()->addSubview(card);
    ui::ViewAnimation::animateWithSpring(kCardSlideDuration, 0, kCardSpringDamping, kCardSpringVelocity,
                                         ui::ViewAnimation::CurveEaseIn,
                                         [card, screen] { card->setFrame({0, 0, screen.width, screen.height}); });
}

void LivePlayerViewController::attentHost() {
    profile::ChangeToUserFocusStatusRequestModel request;
    request.targetId = endedHostId_;
    request.action = kFollowAction;
    registerRequest(api::WebClient::sharedClient().changeToUserFocusStatus(
        request, weakly(&LivePlayerViewController::onFollowed), weakly(&LivePlayerViewController::onFollowFailed)));
}

void LivePlayerViewController::onFollowed(const api::Task& /*task*/, std::int64_t /*status*/) {
    showSuccess(std::string(kFollowedText));
    // A successful follow also leaves the screen.
    goBack();
}

// On failure the screen stays on the end card.
void LivePlayerViewController::onFollowFailed(const std::optional<std::string>& msg) { showFailure(msg); }

// --- destruction ----------------------------------------------------------------------------

void LivePlayerViewController::teardown() {
    // The connection-failed alert lives on the window: a room closed from outside (another room
    // entered) takes it down, as the overlay's teardown does with the room's own dialogs.
    if (auto alert = failedAlert_.lock()) alert->dismiss();
    if (livePlayer_) {
        livePlayer_->stopPlay();
        livePlayer_->setListener({});
        livePlayer_.reset();
    }
    scrollView_.reset();
    quitRoomGroup();
    // The base teardown runs last, after the room's own state is released.
    shell::BaseViewController::teardown();
}

}  // namespace live
