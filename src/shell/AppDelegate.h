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
#include "location/LocationManagerDelegate.h"
#include "ui/ApplicationDelegate.h"

namespace location {
class LocationManager;
}

namespace ui {
class Application;
class ViewController;
class Window;
}  // namespace ui

namespace shell {

struct CheckAppUpdate;
struct SystemNotiModel;

// The application's delegate. It launches the app (see didFinishLaunching), routes the URLs
// other apps hand back, sets the icon badge when the app goes to the background and answers
// memory warnings. Besides, it is the app-wide IM listener, which turns every received IM text
// into an application notification, and the receiver of remote notifications: it registers for
// them, hands the device token to the push service, binds the signed-in user as the push account
// and filters received payloads.
//
// Make it with make() and keep it in a shared_ptr (the application object does): the IM client,
// the location manager and the notification centre hold it weakly only.
//
// Signing out ("kUserLogOutNotificationName") ends the IM login, unbinds the push account, so a
// signed-out device gets neither the last user's private messages nor their pushes, and makes a
// new sign-in landing screen the window's root. A server reply saying the session is no longer
// valid ("kUserShouldReLoginNotificationIdentifier") signs out locally the same way, once.
//
// Main thread only.
class AppDelegate : public foundation::Object,
                    public ui::ApplicationDelegate,
                    public im::MessageListener,
                    public im::ConnectionListener,
                    public im::UserStatusListener,
                    public location::LocationManagerDelegate {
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
    // The new-version alert.
    static constexpr const char* kUpdateAlertTitle = "提示";
    static constexpr const char* kUpdateAlertFormat = "有新版本了：%@,%@";
    static constexpr const char* kUpdateLaterTitle = "先不更新";
    static constexpr const char* kUpdateNowTitle = "去更新";
    // The location fix.
    static constexpr double kLocationDistanceFilter = 100;  // metres
    static constexpr double kWhenInUseSystemVersion = 8;
    static constexpr const char* kLocationOffLogLine = "定位失败";
    static constexpr const char* kProvinceId = "1";
    static constexpr const char* kCityId = "2";
    static constexpr const char* kAreaId = "3";
    // A launch from a remote notification hands its payload on this long after launch.
    static constexpr double kLaunchPayloadDelay = 1.0;
    // Return URLs with this host are refused when the social kit does not take them.
    static constexpr const char* kRefusedUrlHost = "safepay";

    static std::shared_ptr<AppDelegate> make();
    // The application's delegate when it is an AppDelegate (null otherwise).
    static std::shared_ptr<AppDelegate> current();

    AppDelegate();
    ~AppDelegate() override;

    // --- launch
    // The launch sequence, in this order: the bars' look, the review-mode flag, (the logout
    // observer, which didCreate installed), the IM login from the stored record, the window and
    // its first screen, the window made key, the social kit's keys, the push service, one
    // location fix and the new-version check. Answers true.
    //
    // A delegate whose host handed it a window before the launch (a test that builds its own
    // first screen) takes the launch as done and runs no step.
    bool didFinishLaunching(ui::Application& app, const ui::LaunchOptions& options) override;

    // The steps, in their order.
    // Navigation bars: a 1 x 1 red background, no hairline, white tint and 15-pt white titles.
    void initUIAppearance();
    // "/open/getFlag", started on the loop's next turn, after the first frame (the first
    // request opens libcurl, which no first screen needs): review mode on for a flag other than
    // 0; a failure leaves it off.
    void getInReviewFlag();
    // Nothing: the logout observer is installed when the delegate is made.
    void registerInAppNotification();
    // The IM set-up and login when a session exists and the stored record carries an IM
    // identifier and signature (empty texts count); a signed-out user's record logs nobody in.
    void loginFromStoredRecord();
    // A window of the main screen's size.
    void makeWindow();
    // With a session the main tab bar (the record refreshed from "/confined/getUserData",
    // started after the first frame as the review flag is; a launch payload handed to the
    // filter 1.0 s later); without one the first-run guide when the app's build version is not
    // the stored one (which it then becomes), else the sign-in landing screen.
    void chooseRootViewController(const ui::LaunchOptions& options);
    // Makes the window key and visible and writes the live-video layer's version to the log.
    void showWindow();
    // Hands the social-platform keys of the settings to the social kit.
    void setUM();
    // Starts the push service; its re-registration handler registers for remote notifications
    // unless the service reports the device unregistered.
    void setInitXG();
    // One location fix (see locationManagerDidUpdateLocations).
    void getLocation();
    // "/open/checkAppUpdate", started from a background queue; a newer version is offered in an
    // alert.
    void chectTheAppVerson();

    // --- window
    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }

    // --- URLs handed back by other apps
    // The social kit's return URLs first; else a "safepay" URL is refused and anything else goes
    // to the WeChat client.
    bool openURL(ui::Application& app, const foundation::Url& url, const std::string& sourceApplication,
                 const foundation::JsonValue& annotation) override;
    bool handleOpenURL(ui::Application& app, const foundation::Url& url) override;

    // --- lifecycle
    // The icon badge shows the unread one-to-one messages.
    void didEnterBackground(ui::Application& app) override;
    // The app's image loader, when one exists, cancels its downloads and clears its memory.
    void didReceiveMemoryWarning(ui::Application& app) override;

    // --- location
    // The manager of the launch's location fix (null when location services were off).
    const std::shared_ptr<location::LocationManager>& locManager() const { return locManager_; }
    // Each update: its last fix is reverse-geocoded and the updates stop; the first placemark
    // goes to uploadUserLocation.
    void locationManagerDidUpdateLocations(location::LocationManager& manager,
                                           const std::vector<location::Location>& locations) override;
    // With a session: the area names to "/confined/editMyInfo" (ids "1", "2", "3"); the answer
    // is not looked at.
    void uploadUserLocation(const std::optional<std::string>& province, const std::optional<std::string>& locality,
                            const std::optional<std::string>& area);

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

    // Observer of "kUserLogOutNotificationName": ends the IM login, unbinds the push account and
    // makes a new sign-in landing screen the window's root.
    void onUserLogout();
    // Observer of "kUserShouldReLoginNotificationIdentifier": with a session, signs out locally
    // (no server call, no message); without one, nothing.
    void onSessionNoLongerValid();

protected:
    void didCreate() override;

private:
    // Runs a launch step on the loop's next turn (while the delegate lives).
    void afterFirstFrame(void (AppDelegate::*step)());
    void requestInReviewFlag();
    void refreshStoredRecord();
    void dispatchSystemNotice(const std::string& text);
    void showInvitationText(const std::optional<std::string>& text);
    void showUpdateAlert(const std::optional<CheckAppUpdate>& update);
    // The window's root becomes `root`; the old one lives to the end of the turn, since its own
    // code may be what replaced it.
    void replaceRoot(std::shared_ptr<ui::ViewController> root);

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<location::LocationManager> locManager_;
};

}  // namespace shell
