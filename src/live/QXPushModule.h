#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Json.h"
#include "foundation/ObservationToken.h"
#include "models/live/EnterChannelModel.h"
#include "models/live/LiveInfo.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace shell {
class BaseViewController;
class NRBTabBarController;
}  // namespace shell

namespace live {

class LivePlayerViewController;

// The room entry module: opens a viewer screen for a room on the roads that do not pass the
// login gate (a remote push naming a room, the order-accepted notice), and binds the push
// account whenever the shell reports a device token or a sign-in.
//
// Class operations only; no state lives between calls: every entry carries its room, waiting
// text and request in its own callbacks, so two entries started close together run
// independently (each may push a viewer screen).
//
// Screens are reached through the main tab bar as the window's root: the selected tab's
// navigation container and its top screen. An entry that arrives while the root is anything
// else (signed out: the landing screen) does nothing but write a debug line.
//
// The enter sequence: the top screen shows the waiting text, 1.5 s later (run-loop clock)
// "/confined/enterChannel" goes out; success hands over to a viewer screen (handOver), a
// refusal hides the waiting overlay and toasts the server's message, and the two password
// messages open the password prompt, whose "确定" runs the sequence again with the password.
//
// Main thread only.
class QXPushModule {
public:
    QXPushModule() = delete;

    static constexpr double kEnterDelay = 1.5;
    static constexpr const char* kPushWaitingText = "即将进入直播间";
    static constexpr const char* kRoomInvitationType = "1";
    // The server's two messages that ask for the room password.
    static constexpr const char* kPasswordNeededMessage = "该房间需要输入密码哦";
    static constexpr const char* kPasswordWrongMessage = "输入的房间密码不正确";
    // The password prompt.
    static constexpr const char* kPasswordTitle = "请输入直播间密码";
    static constexpr const char* kPasswordPlaceholder = "输入直播间密码";
    static constexpr const char* kPasswordCancelTitle = "取消";
    static constexpr const char* kPasswordConfirmTitle = "确定";
    static constexpr const char* kPasswordEmptyText = "请输入密码";
    // The outcome of the group join, for the log.
    static constexpr const char* kJoinedLogLine = "观众进入直播间success";

    // The module's registration: fills shell::RoomEntrySeam (entering a room, and which screen
    // is a viewer screen) and adds the two push observers ("QXUIApplicationDidReceivedPushNotification"
    // -> openPushPage, "QXUIApplicationDidRegisterForRemoteNotifications" ->
    // dealNotificationTokenToSBServer). The observers live as long as the returned tokens.
    [[nodiscard]] static std::vector<foundation::ObservationToken> load();

    // The enter sequence for `info`; without a request, one is made from the room's roomId and
    // taskId.
    static void enterChannelWithSecret(const LiveInfo& info, const std::string& waitingText,
                                       const std::optional<EnterChannelModel>& model = std::nullopt);
    // The password prompt on the top screen: secure entry, numbers-and-punctuation keyboard.
    // "确定" with a password runs the enter sequence again with it; an empty field toasts
    // "请输入密码" and asks again; "取消" ends the attempt.
    static void showAlertController(const LiveInfo& info, const std::string& waitingText,
                                    const EnterChannelModel& model);
    // Closes an open viewer screen (popping, not animated, to the screen below the first viewer
    // screen of the stack, which also closes every screen above it), then enters the room with
    // a new request. A viewer screen at the bottom of the stack is left in place.
    static void enterLiveRoom(const LiveInfo& info, const std::string& waitingText);
    // The push entry for a received payload (the whole payload: "pType", "content"...).
    static void openPushPage(const foundation::Json& payload);
    // Binds the signed-in user as the push account (with a session) and registers the stored
    // device token (in every case, when one is stored).
    static void dealNotificationTokenToSBServer();

    // The hand-over shared by every road into a room: a viewer screen for the entry reply's
    // address and trial flag, given the room, pushed (animated) on `container`; once it is in
    // the stack, the room's IM group is joined with an empty message and the outcome logged; a
    // successful join lets the screen send the viewer's enter line (a failed one sends none).
    // Null (no push, no join) without a container or when the push is refused.
    static std::shared_ptr<LivePlayerViewController> handOver(const std::shared_ptr<ui::NavigationController>& container,
                                                              const std::optional<std::string>& rtmpUrl,
                                                              bool isTrysee, const LiveInfo& info);

    // The window's root when it is the main tab bar, else null.
    static std::shared_ptr<shell::NRBTabBarController> rootTabBarViewController();
    // Its selected tab's navigation container, and that container's top screen.
    static std::shared_ptr<ui::NavigationController> currentNavigationViewController();
    static std::shared_ptr<ui::ViewController> currentTopViewController();

private:
    static void requestEntry(const LiveInfo& info, const std::string& waitingText, const EnterChannelModel& model);
    static std::shared_ptr<shell::BaseViewController> topBaseScreen();
};

}  // namespace live
