#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Object.h"
#include "live/PendingRequest.h"
#include "live/PersonalAlertDelegate.h"

namespace ui {
class ViewController;
}

namespace live {

class TovuLiveAnchorView;

// What a room does with its user card's actions: the overlay's answers to the card. Each
// overlay owns one and hands it to the shared card at every opening, so the card always acts
// on the room it was last opened in.
//
// - close: the card goes; follow: nothing here (the card follows by itself);
// - home page: the card goes, the user's home page is pushed on the room screen's navigation;
// - private chat: the card goes, the one-to-one conversation with the user's IM identifier
//   and the user's record (userId, name, avatar, txIdentifier) open the chat screen, pushed;
// - report: the card goes, the room's slot shows the report dialog; its text is sent as typed
//   (also empty). Success toasts "举报成功" and closes the dialog; a failure toasts and keeps it;
// - mute, host room only (a viewer's room sends nothing whatever the button does): the card
//   goes, the user's member record in the room's IM group is read; an IM failure toasts
//   "禁言失败", a silence that has not ended toasts "此用户已经被您禁言了", otherwise the server
//   mutes and success toasts "禁言成功" (a refusal shows nothing).
//
// Toasts go on the overlay. Replies reach the room weakly. Main thread only.
class UserCardActions : public foundation::Object, public PersonalAlertDelegate {
public:
    static constexpr const char* kReportCancel = "取消";
    static constexpr const char* kReportSubmit = "提交";
    static constexpr const char* kReported = "举报成功";
    static constexpr const char* kMuteFailed = "禁言失败";
    static constexpr const char* kAlreadyMuted = "此用户已经被您禁言了";
    static constexpr const char* kMuted = "禁言成功";

    static std::shared_ptr<UserCardActions> make(std::weak_ptr<TovuLiveAnchorView> overlay) {
        return foundation::Object::create<UserCardActions>(std::move(overlay));
    }
    explicit UserCardActions(std::weak_ptr<TovuLiveAnchorView> overlay) : overlay_(std::move(overlay)) {}

    void personalAlertDisMiss(PersonalAlert& alert) override;
    void personalAlertAttention(PersonalAlert& alert) override;
    void personalAlertHomePage(PersonalAlert& alert) override;
    void personalAlertPrivate(PersonalAlert& alert) override;
    void personalAlertReport(PersonalAlert& alert) override;
    void personalAlertShutUp(PersonalAlert& alert) override;

private:
    void push(const std::shared_ptr<ui::ViewController>& screen);
    // Nothing while the dialog's earlier report (`reporting`) is still out.
    void sendReport(const std::optional<std::string>& personId, const std::optional<std::string>& text,
                    const PendingRequest& reporting);
    void onMemberRecord(const std::optional<std::string>& userId, std::uint32_t silentUntil);
    void toast(const std::string& text);

    std::weak_ptr<TovuLiveAnchorView> overlay_;
};

}  // namespace live
