#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonValue.h"
#include "foundation/Object.h"
#include "im/ConnectionListener.h"
#include "im/ImTypes.h"
#include "im/MessageListener.h"
#include "im/UserStatusListener.h"
#include "ui/ApplicationDelegate.h"

namespace ui {
class Application;
class ViewController;
class Window;
}  // namespace ui

namespace shell {

struct SystemNotiModel;

// The application's delegate. Besides the application events it is the app-wide IM listener,
// which turns every received IM text into an application notification, and the receiver of
// remote notifications: it registers for them, hands the device token to the push service, binds
// the signed-in user as the push account and filters received payloads.
//
// Make it with make() and keep it in a shared_ptr (the application object does): the IM client
// and the notification centre hold it weakly only.
//
// Signing out ("kUserLogOutNotificationName") ends the IM login and unbinds the push account,
// so a signed-out device gets neither the last user's private messages nor their pushes.
//
// Main thread only.
class AppDelegate : public foundation::Object,
                    public ui::ApplicationDelegate,
                    public im::MessageListener,
                    public im::ConnectionListener,
                    public im::UserStatusListener {
public:
    // Texts of the order-accepted room entry.
    static constexpr const char* kRoomEntryAlertTitle = "提示";
    static constexpr const char* kBountyTakenHereText = "您的悬赏被当前主播接单，尽情欣赏吧";
    static constexpr const char* kOrderTakenHereText = "主播已经接受了您的订单，尽情欣赏吧";
    static constexpr const char* kRoomEntryAlertButton = "好的";
    static constexpr const char* kRoomEntryWaitingText = "提示：您的订单已有主播接单，请稍后，马上进入直播间";
    // The push invitation alert.
    static constexpr const char* kInvitationCancelTitle = "取消";
    static constexpr const char* kInvitationEnterTitle = "进入直播间";
    // User-defaults keys written by the push registration.
    static constexpr const char* kAskedForPermissionKey = "HNAskedForNotificationPermission";
    static constexpr const char* kRequestAlreadySeenKey = "PushNotificationRequestAlreadySeen";
    static constexpr const char* kDeviceTokenKey = "HNDeviceToken";
    // The notification category registered for invitations.
    static constexpr const char* kInviteCategory = "INVITE_CATEGORY";
    static constexpr const char* kAcceptAction = "ACCEPT_IDENTIFIER";
    // The sender of server notices.
    static constexpr const char* kSystemSender = "syslogic";

    static std::shared_ptr<AppDelegate> make();
    // The application's delegate when it is an AppDelegate (null otherwise).
    static std::shared_ptr<AppDelegate> current();

    AppDelegate();
    ~AppDelegate() override;

    // --- window (set by the launch sequence)
    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }

    // --- IM
    // Log level 0, this delegate as message and connection listener, the application id from
    // the settings, then loginTXIM(ok, fail).
    void initTXYTX(im::SuccessBlock ok = {}, im::FailBlock fail = {});
    // Logs in to IM with the stored user record's identity ("成功" or the failure's message goes
    // to the debug log, then ok / fail run). Needs a session and a record with an IM identifier
    // and signature; without them it fails at once (on a later turn) with kNoIdentityCode.
    void loginTXIM(im::SuccessBlock ok = {}, im::FailBlock fail = {});
    static constexpr int kNoIdentityCode = -1;

    // The dispatcher: one notification per text element of every message, in order. A delivery
    // that arrives while the IM client has nobody signed in (one already on its way at the
    // logout) is dropped.
    void onNewMessage(const std::vector<std::shared_ptr<im::Message>>& msgs) override;
    // The room entry for an order-accepted notice (mType "7").
    void pushLiveRoom(const SystemNotiModel& model);

    // The screen the user sees, from the window's root (null without a window or root).
    std::shared_ptr<ui::ViewController> currentViewController() const;
    static std::shared_ptr<ui::ViewController> getVisibleViewControllerFrom(
        const std::shared_ptr<ui::ViewController>& vc);

    // Connection changes need nothing of the application.
    void onConnSucc() override {}
    void onConnFailed(int /*code*/, const std::string& /*err*/) override {}
    void onConnecting() override {}
    void onDisconnect(int /*code*/, const std::string& /*err*/) override {}
    // Both log in again. The delegate is not registered for these events: two devices of one
    // user would otherwise keep pushing each other out.
    void onForceOffline() override;
    void onUserSigExpired() override;

    // --- push
    // Asks for notification permission (badge, sound, alert; the invitation category) and
    // registers for remote notifications.
    void registerPushForIOS8();
    void didRegisterForRemoteNotifications(ui::Application& app, const std::vector<std::uint8_t>& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(ui::Application& app, const std::string& error) override;
    void didReceiveRemoteNotification(ui::Application& app, const foundation::JsonValue& payload) override;
    // The payload filter: a room invitation ("pType" "1") shows its text and asks first; any
    // other payload goes on at once.
    void filterNoti(const foundation::JsonValue& payload, bool launchedFromPush);
    // Clears the badge and hands the payload on as "QXUIApplicationDidReceivedPushNotification"
    // (always when launched from it, else only when it has an "aps" entry).
    void processApsMsg(const foundation::JsonValue& payload, bool launchedFromPush);

    // Observer of "kUserLogOutNotificationName": ends the IM login, unbinds the push account.
    void onUserLogout();

protected:
    void didCreate() override;

private:
    void dispatchSystemNotice(const std::string& text);
    void showInvitationText(const std::optional<std::string>& text);

    std::shared_ptr<ui::Window> window_;
};

}  // namespace shell
