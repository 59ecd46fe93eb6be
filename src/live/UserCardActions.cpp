/*
 * Carries out the room user card's buttons for one overlay, which it holds only weakly, so each
 * action first checks that the room still exists. Home page and private chat build a screen and
 * hand it to push, which walks from the overlay to its owning screen's navigation controller.
 * Report and mute call the server or the IM client, and their replies capture a weak pointer to
 * this object, so a reply that comes after the room is gone does nothing. All submits from one
 * report dialog share a PendingRequest that sendReport starts and each reply finishes.
 */
#include "live/UserCardActions.h"

#include <algorithm>
#include <vector>

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "im/ImClient.h"
#include "live/PersonalAlert.h"
#include "live/TovuLiveAnchorView.h"
#include "models/live/ReportRequestModel.h"
#include "models/shell/UserInfo.h"
#include "shell/ChatScreenSeam.h"
#include "shell/OtherUserMainSeam.h"
#include "ui/AlertPresenter.h"
#include "ui/NavigationController.h"
#include "ui/ToastView.h"
#include "ui/ViewController.h"
#include "widgets/HintAlertView.h"

namespace live {

void UserCardActions::personalAlertDisMiss(PersonalAlert& alert) { alert.hidden(); }

void UserCardActions::personalAlertAttention(PersonalAlert& /*alert*/) {}

void UserCardActions::personalAlertHomePage(PersonalAlert& alert) {
    alert.hidden();
    // With no user record, or no userId in it, the home page is built with an empty id.
    const auto userId = alert.userBaseInfo() ? alert.userBaseInfo()->userId : std::nullopt;
    push(shell::OtherUserMainSeam::make(userId.value_or("")));
}

void UserCardActions::personalAlertPrivate(PersonalAlert& alert) {
    alert.hidden();
    if (!alert.userBaseInfo()) return;
    const shell::UserBaseInfo& user = *alert.userBaseInfo();
    // A user without a txIdentifier is looked up with an empty identifier; the null result is
    // handled below.
    auto conversation = im::ImClient::shared().getConversation(im::ConversationType::C2C, user.txIdentifier.value_or(""));
    if (!conversation) {
        // No IM identity (or no IM session): there is nobody to write to.
        QV_LOGF("no private chat with %@: no conversation", user.userId.value_or("(none)"));
        return;
    }
    // Only these four fields are copied for the chat screen; the rest of the UserInfo keeps its
    // defaults.
    shell::UserInfo peer;
    peer.userId = user.userId;
    peer.name = user.name;
    peer.avatar = user.avatar;
    peer.txIdentifier = user.txIdentifier;
    push(shell::ChatScreenSeam::make(conversation, peer));
}

// Each step of overlay, owning screen and navigation may be missing; any gap, or a null screen,
// ends with a log and no push.
void UserCardActions::push(const std::shared_ptr<ui::ViewController>& screen) {
    auto overlay = overlay_.lock();
    auto owner = overlay ? overlay->owningScreen() : nullptr;
    auto navigation = owner ? owner->navigationController() : nullptr;
    if (!screen || !navigation) {
        QV_LOG("card action: no navigation to push on");
        return;
    }
    navigation->pushViewController(screen, true);
}

void UserCardActions::personalAlertReport(PersonalAlert& alert) {
    alert.hidden();
    auto overlay = overlay_.lock();
    if (!overlay) return;
    const auto personId = alert.userBaseInfo() ? alert.userBaseInfo()->userId : std::nullopt;
    HintAlertInfo info;
    info.titles = {kReportCancel, kReportSubmit};
    std::weak_ptr<TovuLiveAnchorView> weakOverlay = overlay_;
    auto dialog = overlay->showNotiAlertType(
        info, HintAlertView::kReport,
        [weakOverlay] {
            if (auto room = weakOverlay.lock()) room->hiddenAllAlert();
        },
        nullptr);
    // With no dialog, no feedback block is set and nothing can be sent.
    if (!dialog) return;
    std::weak_ptr<UserCardActions> weak = weakSelf<UserCardActions>();
    // The dialog stays up until the report answers (and after a failure, for another try).
    const PendingRequest reporting;
    dialog->setFeedbackBlock([weak, personId, reporting](const std::optional<std::string>& text) {
        if (auto self = weak.lock()) self->sendReport(personId, text, reporting);
    });
}

void UserCardActions::sendReport(const std::optional<std::string>& personId, const std::optional<std::string>& text,
                                 const PendingRequest& reporting) {
    auto overlay = overlay_.lock();
    // A double tap on submit: the first tap starts the request, the second returns here until a
    // reply calls finish().
    if (!overlay || !reporting.start()) return;
    ReportRequestModel report;
    report.personId = personId;
    // An unset text is sent as an empty reason.
    report.reason = text.value_or("");
    // The dialog this report came from; a reply closes the slot only while it still holds it.
    std::weak_ptr<ui::AlertPresenter> sentFrom = overlay->notiAlertController();
    std::weak_ptr<UserCardActions> weak = weakSelf<UserCardActions>();
    api::WebClient::sharedClient().tipOff(
        report,
        [weak, sentFrom, reporting] {
            // Finished before the weak checks, so the request ends even when this object or the
            // room is already gone.
            reporting.finish();
            auto self = weak.lock();
            auto overlay = self ? self->overlay_.lock() : nullptr;
            if (!overlay) return;
            self->toast(kReported);
            // Closes the slot only if it still shows this dialog; an alert that replaced it stays
            // up.
            overlay->hiddenAlertIfCurrent(sentFrom);
        },
        [weak, reporting](const std::optional<std::string>& msg) {
            // A failure also ends the request so the user can submit again; with no message there
            // is no toast.
            reporting.finish();
            if (auto self = weak.lock(); self && msg) self->toast(*msg);
        });
}

void UserCardActions::personalAlertShutUp(PersonalAlert& alert) {
    auto overlay = overlay_.lock();
    if (!overlay) return;
    // A viewer's card is not hidden here: the method returns before alert.hidden().
    if (overlay->toolBarType() != TovuLiveAnchorView::kHostRole) {
        QV_LOG("mute refused: only the host mutes in a room");
        return;
    }
    alert.hidden();
    if (!alert.userBaseInfo()) return;
    // Without room info or a groupId, the member lookup uses an empty group id.
    const std::string groupId = overlay->liveInfo() ? overlay->liveInfo()->groupId.value_or("") : std::string();
    const std::string member = alert.userBaseInfo()->txIdentifier.value_or("");
    const auto userId = alert.userBaseInfo()->userId;
    std::weak_ptr<UserCardActions> weak = weakSelf<UserCardActions>();
    im::ImClient::shared().getGroupMembersInfo(
        groupId, {member},
        [weak, userId, member](std::vector<im::GroupMemberInfo> members) {
            auto self = weak.lock();
            if (!self) return;
            // The record is matched by IM identifier, not by userId.
            auto record = std::find_if(members.begin(), members.end(),
                                       [&](const im::GroupMemberInfo& m) { return m.member == member; });
            // No record in the group: nothing says the user is silenced.
            self->onMemberRecord(userId, record == members.end() ? 0 : record->silentUntil);
        },
        [weak](int code, const std::string& msg) {
            QV_LOGF("mute: member record not read (%@ %@)", std::to_string(code), msg);
            if (auto self = weak.lock()) self->toast(kMuteFailed);
        });
}

void UserCardActions::onMemberRecord(const std::optional<std::string>& userId, std::uint32_t silentUntil) {
    auto overlay = overlay_.lock();
    if (!overlay) return;
    // A silence that has run out allows a new one.
    if (silentUntil > foundation::RunLoop::main().wallNow()) {
        toast(kAlreadyMuted);
        return;
    }
    std::weak_ptr<UserCardActions> weak = weakSelf<UserCardActions>();
    // The group id stays unset when the room has no info; a refusal is only logged, never shown.
    api::WebClient::sharedClient().forbid(
        overlay->liveInfo() ? overlay->liveInfo()->groupId : std::nullopt, userId,
        [weak](const std::optional<RoomSetInfo>&) {
            if (auto self = weak.lock()) self->toast(kMuted);
        },
        [](const std::optional<std::string>& msg) { QV_LOGF("mute refused: %@", msg.value_or("")); });
}

void UserCardActions::toast(const std::string& text) {
    // Without the overlay there is nowhere to show the toast, so nothing is shown.
    if (auto overlay = overlay_.lock()) ui::ToastView::makeToast(overlay, text);
}

}  // namespace live
