/*
 * Drives the host header of a live room overlay. build styles the overlay's outlet views once, and
 * fill writes the room's avatar, name and count and starts a repeating timer whose ticks call
 * updateNum. Each fetched member count goes to resize, which recomputes the header width from the
 * labels' current texts. careButtonWidth_ is the state shared by removeFollowButton and resize:
 * once it is zeroed, later resizes leave the follow button out. Most methods lock the weak overlay
 * and return when it is gone, and the lambdas here capture the header through a weak_ptr, so
 * pending timers and requests do not keep it alive. The settings path runs openSettings, then
 * presentSettings (directly or after a fetch), then saveSettings from the dialog's enter action.
 */
#include "live/LiveHostHeader.h"

#include <algorithm>
#include <utility>

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "foundation/Timer.h"
#include "im/ImClient.h"
#include "live/RoomDialogSeam.h"
#include "live/TovuLiveAnchorView.h"
#include "models/profile/ChangeToUserFocusStatusRequestModel.h"
#include "shell/BaseViewController.h"
#include "shell/ImageExtension.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ToolMethod.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ToastView.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"

namespace live {

std::shared_ptr<LiveHostHeader> LiveHostHeader::make(std::weak_ptr<TovuLiveAnchorView> overlay) {
    return foundation::Object::create<LiveHostHeader>(std::move(overlay));
}

LiveHostHeader::LiveHostHeader(std::weak_ptr<TovuLiveAnchorView> overlay) : overlay_(std::move(overlay)) {}

// Worked example: a count 30 wide and a name 50 wide give max(40, 50) = 50, under the 80 cap, plus
// 45 avatar and 45 button = 140. A name 100 wide is capped to 80, giving 170, or 125 with
// careWidth 0.
double LiveHostHeader::widthFor(const std::string& countText, const std::string& name, double careWidth) {
    const double c = shell::ToolMethod::getLabelWidthWithString(countText, kCountFontSize);
    const double n = shell::ToolMethod::getLabelWidthWithString(name, kNameFontSize);
    return std::min(std::max(c + kCountPadding, n), kMaxTextWidth) + kAvatarWidth + careWidth;
}

void LiveHostHeader::build() {
    auto overlay = overlay_.lock();
    if (!overlay) return;
    // Starts the allowance at the button's width; removeFollowButton is the only place that sets
    // it to 0.
    careButtonWidth_ = kCareButtonWidth;
    if (auto anchor = overlay->anchorView()) {
        anchor->layer()->setCornerRadius(kCornerRadius);
        anchor->setClipsToBounds(true);
    }
    if (auto head = overlay->headImageView()) {
        // Half the current height as the radius makes a square avatar round; it uses the bounds at
        // build time, so a later size change does not update it.
        head->layer()->setCornerRadius(head->bounds().size.height / 2);
        head->setClipsToBounds(true);
        head->layer()->setBorderWidth(1);
        head->layer()->setBorderColor(ui::Color::white());
    }
    if (auto care = overlay->careBtn()) {
        care->layer()->setCornerRadius(kCornerRadius);
        care->setClipsToBounds(true);
        // The theme-colour background image is made at the button's size at build time.
        care->setBackgroundImage(
            shell::ImageExtension::imageWithColor(shell::BaseViewController::themeColor(), care->bounds().size));
    }
    if (auto charm = overlay->chramView()) {
        charm->layer()->setCornerRadius(kCornerRadius);
        charm->setClipsToBounds(true);
        charm->setBackgroundColor(ui::Color::black().withAlpha(kCharmBackgroundAlpha));
    }
}

void LiveHostHeader::setRole(std::int64_t role) {
    // The role is kept even when the overlay is gone; careButtonAction reads it to choose settings
    // or follow.
    role_ = role;
    auto overlay = overlay_.lock();
    if (!overlay) return;
    if (auto care = overlay->careBtn()) {
        // Only the host role gets the settings title; any other role value gets the follow title.
        care->setTitle(std::string(role == TovuLiveAnchorView::kHostRole ? kSettingsTitle : kFollowTitle));
    }
}

void LiveHostHeader::fill(const LiveInfo& room, std::int64_t role) {
    role_ = role;
    auto overlay = overlay_.lock();
    if (!overlay) return;
    // Missing avatar or name fields are shown as empty strings, and the count starts from the room
    // record's viewer count.
    if (auto head = overlay->headImageView()) shell::ImageViewAvatar::setHeader(head, room.avatar.value_or(""));
    if (auto name = overlay->nameLabel()) name->setText(room.name.value_or(""));
    if (auto people = overlay->peopleLabel()) people->setText(std::to_string(room.viewerCount) + kCountSuffix);

    // Invalidating the previous timer first keeps a second fill from leaving two timers refreshing
    // the count.
    if (timer_) timer_->invalidate();
    timer_ = foundation::Timer::scheduled(kRefreshInterval, true, [weak = weakSelf<LiveHostHeader>()](foundation::Timer&) {
        if (auto self = weak.lock()) self->updateNum();
    });

    // tapAdded_ keeps repeated fills from stacking another tap recognizer on the avatar each time.
    if (auto head = overlay->headImageView(); head && !tapAdded_) {
        tapAdded_ = true;
        head->setUserInteractionEnabled(true);
        auto tap = ui::TapGestureRecognizer::make();
        tap->addTarget([weak = weakSelf<LiveHostHeader>()](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->clickHeadImageView();
        });
        head->addGestureRecognizer(tap);
    }

    // Only a viewer asks whether the host is already followed, and only when the room names a host
    // id; a failed lookup is ignored, leaving the follow button in place.
    if (role == TovuLiveAnchorView::kViewerRole && room.userId) {
        api::WebClient::sharedClient().getOtherUserBaseInfo(room.userId, weakly(&LiveHostHeader::onHostRecord),
                                                            [](const std::optional<std::string>&) {});
    }
}

void LiveHostHeader::onHostRecord(const api::Task& /*task*/, const std::optional<shell::UserBaseInfo>& record) {
    auto overlay = overlay_.lock();
    if (!overlay || !record) return;
    // The record's identifier goes to the overlay whether or not the host is followed; only a
    // followed host removes the button.
    overlay->rememberIdentifier(*record);
    if (record->isFollowed) removeFollowButton();
}

void LiveHostHeader::updateNum() {
    auto overlay = overlay_.lock();
    if (!overlay || !overlay->liveInfo()) return;
    // A missing group id is sent as an empty string.
    const std::string groupId = overlay->liveInfo()->groupId.value_or("");
    // On failure only a log line is written, so the label keeps its last count.
    im::ImClient::shared().getGroupMemberCount(
        groupId,
        [weak = weakSelf<LiveHostHeader>()](std::int64_t count) {
            auto self = weak.lock();
            auto overlay = self ? self->overlay_.lock() : nullptr;
            if (!overlay) return;
            if (auto people = overlay->peopleLabel()) people->setText(std::to_string(count) + kCountSuffix);
            // The header is refitted after every count change, since the count text's width feeds
            // widthFor.
            self->resize();
        },
        [](int code, const std::string& desc) { QV_LOGF("member count failed: %d %@", code, desc); });
}

void LiveHostHeader::resize() {
    auto overlay = overlay_.lock();
    if (!overlay) return;
    auto width = overlay->hostDetailViewWidth();
    auto people = overlay->peopleLabel();
    auto name = overlay->nameLabel();
    // A missing outlet skips the resize rather than sizing from partial data.
    if (!width || !people || !name) return;
    // careButtonWidth_ is 45 until the host is followed and 0 after, so the follow allowance drops
    // out of every later resize.
    const double w = widthFor(people->text(), name->text(), careButtonWidth_);
    auto anchor = overlay->anchorView();
    // Setting the constant and applying the constraints inside the animation makes the width
    // change animate.
    ui::ViewAnimation::animate(kResizeDuration, [width, w, anchor] {
        width->setConstant(w);
        if (anchor) ui::LayoutConstraint::applyAll(*anchor);
    });
}

void LiveHostHeader::removeFollowButton() {
    auto overlay = overlay_.lock();
    if (!overlay) return;
    // Zeroed before the animation so a count refresh arriving later leaves the button out of the
    // width.
    careButtonWidth_ = 0;
    auto width = overlay->hostDetailViewWidth();
    auto careWidth = overlay->careWidth();
    auto care = overlay->careBtn();
    auto anchor = overlay->anchorView();
    ui::ViewAnimation::animate(kResizeDuration, [=] {
        // The width is set to a fixed 110 here; the next count refresh recomputes it from the
        // texts without the button.
        if (width) width->setConstant(kFollowedWidth);
        if (care) care->setAlpha(0);
        if (careWidth) careWidth->setConstant(0);
        if (anchor) ui::LayoutConstraint::applyAll(*anchor);
    });
}

void LiveHostHeader::careButtonAction() {
    auto overlay = overlay_.lock();
    if (!overlay) return;
    // Open alerts are dismissed before either action.
    overlay->hiddenAllAlert();
    if (role_ == TovuLiveAnchorView::kHostRole) {
        openSettings();
        return;
    }
    profile::ChangeToUserFocusStatusRequestModel request;
    // Without room info the follow request goes out with no target id.
    request.targetId = overlay->liveInfo() ? overlay->liveInfo()->userId : std::nullopt;
    request.action = kFollowAction;
    api::WebClient::sharedClient().changeToUserFocusStatus(request, weakly(&LiveHostHeader::onFollowed),
                                                           weakly(&LiveHostHeader::onFollowFailed));
}

void LiveHostHeader::onFollowed(const api::Task& /*task*/, std::int64_t /*status*/) {
    auto overlay = overlay_.lock();
    if (!overlay) return;
    // The status is not checked: any success answer shows the toast and removes the button.
    ui::ToastView::makeToast(overlay, kFollowedToast);
    removeFollowButton();
}

void LiveHostHeader::onFollowFailed(const std::optional<std::string>& msg) {
    auto overlay = overlay_.lock();
    // A failure with no message, or an empty one, shows nothing.
    if (overlay && msg && !msg->empty()) ui::ToastView::makeToast(overlay, *msg);
}

void LiveHostHeader::openSettings() {
    auto overlay = overlay_.lock();
    // The dialog is made before the overlay check; if either is missing, nothing is shown.
    auto dialog = RoomDialogSeam::makeSettingsDialog();
    if (!overlay || !dialog) return;
    std::weak_ptr<LiveHostHeader> weak = weakSelf<LiveHostHeader>();
    dialog->setCancel([weak] {
        auto self = weak.lock();
        if (auto overlay = self ? self->overlay_.lock() : nullptr) overlay->hiddenAllAlert();
    });
    // The presenter this dialog shows in, so a save closes this dialog and no other.
    auto shownIn = std::make_shared<std::weak_ptr<ui::AlertPresenter>>();
    // The dialog stays up until the save answers (and after a failure, for another try).
    const PendingRequest saving;
    // The enter action reads *shownIn only when the user saves, so it sees the presenter assigned
    // after presentation, which comes later on the fetch path.
    dialog->setEnter([weak, shownIn, saving](const RoomSetInfo& edited) {
        if (auto self = weak.lock()) self->saveSettings(edited, *shownIn, saving);
    });
    // Settings saved earlier are reused without a request; a fetch that answers with no settings
    // still presents the dialog, without prefilled values.
    if (roomSetInfo_) {
        *shownIn = presentSettings(dialog, roomSetInfo_);
        return;
    }
    const auto roomId = overlay->liveInfo() ? overlay->liveInfo()->roomId : std::nullopt;
    api::WebClient::sharedClient().getRoomSet(
        roomId,
        [weak, dialog, shownIn](const std::optional<RoomSetInfo>& info) {
            // The fetched settings are only shown, not stored in roomSetInfo_.
            if (auto self = weak.lock()) *shownIn = self->presentSettings(dialog, info);
        },
        [weak](const std::optional<std::string>& msg) {
            auto self = weak.lock();
            // A failed fetch shows its message and no dialog.
            if (auto overlay = self ? self->overlay_.lock() : nullptr) overlay->toastOnScreen(msg);
        });
}

std::shared_ptr<ui::AlertPresenter> LiveHostHeader::presentSettings(const std::shared_ptr<RoomSettingsDialog>& dialog,
                                                                    const std::optional<RoomSetInfo>& info) {
    auto overlay = overlay_.lock();
    // Returning null leaves shownIn empty, so a later save closes no dialog.
    if (!overlay) return nullptr;
    if (info) dialog->setInfo(*info);
    if (auto screen = overlay->owningScreen()) dialog->setRoomScreenView(screen->view());
    return overlay->presentInSlot(dialog);
}

void LiveHostHeader::saveSettings(const RoomSetInfo& edited, const std::weak_ptr<ui::AlertPresenter>& shownIn,
                                  const PendingRequest& saving) {
    auto overlay = overlay_.lock();
    // A start() that fails means this dialog's earlier save is still out, so pressing enter again
    // does nothing.
    if (!overlay || !saving.start()) return;
    RoomSetInfo settings = edited;
    // The room id always comes from the current room, whatever the edited copy holds.
    settings.roomId = overlay->liveInfo() ? overlay->liveInfo()->roomId : std::nullopt;
    std::weak_ptr<LiveHostHeader> weak = weakSelf<LiveHostHeader>();
    api::WebClient::sharedClient().roomSet(
        settings,
        [weak, settings, shownIn, saving] {
            // finish() comes first in both callbacks, so another save can start even when the
            // header or overlay is gone.
            saving.finish();
            auto self = weak.lock();
            auto overlay = self ? self->overlay_.lock() : nullptr;
            if (!overlay) return;
            // Only the settings dialog: one that took the slot meanwhile (a task notice) stays.
            if (!overlay->hiddenAlertIfCurrent(shownIn)) QV_LOG("settings saved: their dialog had already gone");
            overlay->toastOnScreen(std::string(kSettingsSaved));
            // Only a successful save fills roomSetInfo_, which the next openSettings shows without
            // fetching.
            self->roomSetInfo_ = settings;
        },
        [weak, saving](const std::optional<std::string>& msg) {
            // On failure the dialog stays up, and enter can be pressed again.
            saving.finish();
            auto self = weak.lock();
            if (auto overlay = self ? self->overlay_.lock() : nullptr) overlay->toastOnScreen(msg);
        });
}

void LiveHostHeader::charmRankAction() {
    auto overlay = overlay_.lock();
    if (!overlay || !overlay->liveInfo()) return;
    // A room without a host id asks for the rank of an empty id.
    auto screen = RoomDialogSeam::makeCharmRank(overlay->liveInfo()->userId.value_or(""));
    auto owner = overlay->owningScreen();
    auto navigation = owner ? owner->navigationController() : nullptr;
    // A missing rank screen returns silently; a missing navigation controller is logged.
    if (!screen) return;
    if (!navigation) {
        QV_LOG("no navigation to open the charm rank on");
        return;
    }
    navigation->pushViewController(screen, true);
}

void LiveHostHeader::clickHeadImageView() {
    auto overlay = overlay_.lock();
    if (overlay && overlay->liveInfo()) overlay->showPersonDetail(overlay->liveInfo()->userId);
}

void LiveHostHeader::stop() {
    // Invalidating before releasing stops further ticks even if something else still holds the
    // timer.
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void LiveHostHeader::teardown() {
    // The timer stops before the base teardown runs.
    stop();
    foundation::Object::teardown();
}

}  // namespace live
