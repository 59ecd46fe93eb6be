/*
 * Wires the room entry roads into the shell and runs them. load installs the RoomEntrySeam
 * callbacks and two push observers. A push payload goes through openPushPage, which collects room
 * settings and, when the room names a host, the host's details into a shared PushEntry before
 * calling enterLiveRoom. enterLiveRoom closes an open viewer screen and starts
 * enterChannelWithSecret, which shows the waiting text and, after kEnterDelay on the main run
 * loop, has requestEntry ask the server. Success reaches handOver, which pushes the viewer screen
 * and joins its IM group; a password refusal loops through showAlertController back into
 * enterChannelWithSecret.
 */
#include "live/QXPushModule.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Format.h"
#include "foundation/JsonValue.h"
#include "foundation/Log.h"
#include "foundation/LogScrubber.h"
#include "foundation/ModelMapper.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "im/ImClient.h"
#include "live/LivePlayerViewController.h"
#include "models/live/RoomSetInfo.h"
#include "models/shell/UserBaseInfo.h"
#include "push/PushService.h"
#include "shell/BaseViewController.h"
#include "shell/NRBTabBarController.h"
#include "shell/RoomEntrySeam.h"
#include "ui/AlertAction.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace live {

namespace {

// One push entry: the room record that both replies fill in, how many replies it waits for,
// how many came, and whether one failed (which ends it).
struct PushEntry {
    // Starts as the payload's room; the settings reply and the user reply each fill in fields
    // before the record is handed to the enter sequence.
    LiveInfo record;
    // 1 when the room has no host userId (settings reply only), 2 when it has one (settings and
    // user replies).
    int expected = 0;
    // Counted up by each success reply; the reply that brings it to expected is the one that
    // enters, whichever request that is.
    int arrived = 0;
    // Set by the shared failure handler; every success reply checks it first and returns, so the
    // room is not entered after any failure.
    bool failed = false;
};

// The room record of a payload's "content": a JSON object, or a text holding one.
std::optional<LiveInfo> roomOfPayload(const foundation::Json& payload) {
    const foundation::Json& content = foundation::jsonMember(payload, "content");
    // An object content maps directly and a text content is parsed as JSON first; any other kind
    // yields no room, which openPushPage treats like a room without a roomId.
    if (content.is_object()) return foundation::ModelMapper::fromJson<LiveInfo>(content);
    if (content.is_string()) return foundation::ModelMapper::fromJsonText<LiveInfo>(content.get<std::string>());
    return std::nullopt;
}

// Absent text and empty text count the same, so a roomId given as an empty string stops a push
// entry just as a missing one does.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Goes through enterLiveRoom rather than straight to the sequence, so a viewer screen already on
// the stack is closed first, and the fixed push waiting text is used.
void enterFromPush(const std::shared_ptr<PushEntry>& entry) {
    QXPushModule::enterLiveRoom(entry->record, QXPushModule::kPushWaitingText);
}

}  // namespace

// --- registration ---------------------------------------------------------------------------

std::vector<foundation::ObservationToken> QXPushModule::load() {
    // The seam lets shell code start an entry or hand over to a viewer screen without depending on
    // this module; each lambda only forwards to the class operation.
    shell::RoomEntrySeam::setEnterChannel(
        [](const LiveInfo& info, const std::string& waitingText, const std::optional<EnterChannelModel>& model) {
            enterChannelWithSecret(info, waitingText, model);
        });
    shell::RoomEntrySeam::setHandOver([](const std::shared_ptr<ui::NavigationController>& container,
                                         const std::optional<std::string>& rtmpUrl, bool isTrysee,
                                         const LiveInfo& info) { handOver(container, rtmpUrl, isTrysee, info); });
    // Reports a viewer screen and its room to the shell; a viewer with no room gives an absent
    // roomId, and any other kind of screen gives nullopt.
    shell::RoomEntrySeam::setViewerScreenProbe(
        [](const std::shared_ptr<ui::ViewController>& screen) -> std::optional<shell::RoomEntrySeam::ViewerScreen> {
            auto viewer = std::dynamic_pointer_cast<LivePlayerViewController>(screen);
            if (!viewer) return std::nullopt;
            const auto& room = viewer->currentLiveInfo();
            return shell::RoomEntrySeam::ViewerScreen{room ? room->roomId : std::nullopt};
        });

    auto& center = foundation::NotificationCenter::defaultCenter();
    std::vector<foundation::ObservationToken> tokens;
    // The notification's userInfo is passed whole as the payload; openPushPage does its own
    // filtering on pType.
    tokens.push_back(center.addObserver(shell::QXUIApplicationDidReceivedPushNotification,
                                        [](const foundation::Notification& n) { openPushPage(n.userInfo()); }));
    tokens.push_back(center.addObserver(shell::QXUIApplicationDidRegisterForRemoteNotifications,
                                        [](const foundation::Notification&) { dealNotificationTokenToSBServer(); }));
    return tokens;
}

// --- where screens are ----------------------------------------------------------------------

std::shared_ptr<shell::NRBTabBarController> QXPushModule::rootTabBarViewController() {
    // Each link can be missing (no delegate, no window, a root of another type), and any gap
    // yields null; callers treat null as being signed out.
    const auto& delegate = ui::Application::shared().delegate();
    auto window = delegate ? delegate->window() : nullptr;
    return window ? std::dynamic_pointer_cast<shell::NRBTabBarController>(window->rootViewController()) : nullptr;
}

std::shared_ptr<ui::NavigationController> QXPushModule::currentNavigationViewController() {
    auto tabs = rootTabBarViewController();
    // Also null when the selected tab is not a navigation container.
    return tabs ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController()) : nullptr;
}

std::shared_ptr<ui::ViewController> QXPushModule::currentTopViewController() {
    auto nav = currentNavigationViewController();
    return nav ? nav->topViewController() : nullptr;
}

std::shared_ptr<shell::BaseViewController> QXPushModule::topBaseScreen() {
    return std::dynamic_pointer_cast<shell::BaseViewController>(currentTopViewController());
}

// --- the enter sequence ---------------------------------------------------------------------

void QXPushModule::enterChannelWithSecret(const LiveInfo& info, const std::string& waitingText,
                                          const std::optional<EnterChannelModel>& model) {
    // Checked before anything is shown, so a signed-out entry leaves no waiting overlay behind.
    if (!rootTabBarViewController()) {
        QV_LOGF("room %@ not entered: the main tab bar is not the window's root", info.roomId);
        return;
    }
    // A request passed in, such as one carrying a typed password, is used as is; otherwise a fresh
    // one is built for the room, with no password.
    EnterChannelModel request = model ? *model : EnterChannelModel::forRoom(info);
    // The overlay appears only when the top screen is a BaseViewController; the request is still
    // scheduled when it is not.
    if (auto top = topBaseScreen()) top->showWaitingWithString(waitingText);
    // Everything is captured by value, because the delayed task runs after the caller's arguments
    // are gone; the root is not checked again before the request.
    foundation::RunLoop::main().postAfter(kEnterDelay, [info, waitingText, request = std::move(request)] {
        requestEntry(info, waitingText, request);
    });
}

void QXPushModule::requestEntry(const LiveInfo& info, const std::string& waitingText, const EnterChannelModel& model) {
    api::WebClient::sharedClient().enterChannel(
        model,
        [info](const std::optional<std::string>& rtmpurl, bool isTrysee) {
            // Looked up afresh, because the user may have signed out or switched tabs during the
            // delay and the round trip.
            auto nav = currentNavigationViewController();
            if (!nav) {
                QV_LOGF("room %@ not shown: the main tab bar is no longer the window's root", info.roomId);
                return;
            }
            handOver(nav, rtmpurl, isTrysee, info);
        },
        [info, waitingText, model](std::int64_t /*code*/, const std::optional<std::string>& msg) {
            // The refusal code is ignored; only the message decides what follows.
            if (auto top = topBaseScreen()) {
                top->hideWaiting();
                top->showFailure(msg);
            }
            // Only an exact match with one of the two server texts opens the prompt. The prompt
            // gets the same request, so a retry keeps every field and replaces only secretNumber.
            if (msg == kPasswordNeededMessage || msg == kPasswordWrongMessage) {
                showAlertController(info, waitingText, model);
            }
        });
}

std::shared_ptr<LivePlayerViewController> QXPushModule::handOver(
    const std::shared_ptr<ui::NavigationController>& container, const std::optional<std::string>& rtmpUrl,
    bool isTrysee, const LiveInfo& info) {
    if (!container) {
        QV_LOGF("room %@ not shown: no navigation container", info.roomId);
        return nullptr;
    }
    // An absent address becomes an empty string; it does not stop the hand-over.
    auto screen = LivePlayerViewController::initWithRtmpUrl(rtmpUrl.value_or(""), isTrysee);
    // The screen gets its own copy of the room record.
    screen->setCurrentLiveInfo(std::make_shared<LiveInfo>(info));
    container->pushViewController(screen, true);
    const auto& stack = container->viewControllers();
    // A push that did not take shows up only as the screen's absence from the stack, so membership
    // is checked before the join.
    if (std::find(stack.begin(), stack.end(), screen) == stack.end()) {
        // A group joined with no viewer screen would never be quit.
        QV_LOGF("room %@: the viewer screen was not pushed; its group is not joined", info.roomId);
        return nullptr;
    }
    // The viewer's enter line waits for the join: the group refuses lines from non-members.
    std::weak_ptr<LivePlayerViewController> weak = screen;
    // The callback holds the screen weakly, so a screen closed before the join returns is skipped
    // rather than kept alive. An absent groupId is sent as an empty string.
    im::ImClient::shared().joinGroup(
        info.groupId.value_or(""), "",
        [weak] {
            QV_LOG(kJoinedLogLine);
            if (auto joined = weak.lock()) joined->groupJoined();
        },
        [](int code, const std::string& msg) { QV_LOGF("观众进入直播间失败 : code : %d  msg : %@", code, msg); });
    return screen;
}

// --- the password prompt --------------------------------------------------------------------

void QXPushModule::showAlertController(const LiveInfo& info, const std::string& waitingText,
                                       const EnterChannelModel& model) {
    // Any top screen can present the prompt, not only a BaseViewController.
    auto top = currentTopViewController();
    if (!top) {
        QV_LOGF("no screen to ask for the password of room %@", info.roomId);
        return;
    }
    auto alert = ui::AlertController::make(std::string(kPasswordTitle), std::nullopt, ui::AlertController::Style::Alert);
    alert->addTextField([](ui::TextField& field) {
        field.setPlaceholder(kPasswordPlaceholder);
        field.setKeyboardType(ui::TextInput::KeyboardType::NumbersAndPunctuation);
        field.setSecureTextEntry(true);
    });
    // Cancel has no handler, so the attempt just ends; the refusal path has already hidden the
    // waiting overlay.
    alert->addAction(ui::AlertAction::make(kPasswordCancelTitle, ui::AlertAction::Style::Cancel));
    // The handler runs while the alert finishes closing: it reads the field through a weak
    // reference (the alert owns the handler).
    std::weak_ptr<ui::AlertController> weakAlert = alert;
    alert->addAction(ui::AlertAction::make(
        kPasswordConfirmTitle, ui::AlertAction::Style::Default,
        [weakAlert, info, waitingText, model](ui::AlertAction&) {
            // If the alert is already gone, or has no field, the password reads as empty and the
            // prompt is shown again.
            auto shown = weakAlert.lock();
            std::string password;
            if (shown && !shown->textFields().empty()) password = shown->textFields().front()->text();
            if (password.empty()) {
                if (auto screen = topBaseScreen()) screen->showFailure(std::string(kPasswordEmptyText));
                // Asks again with the same room and request, so the next confirm retries the same
                // entry.
                showAlertController(info, waitingText, model);
                return;
            }
            // Works on a copy, so the captured request stays without a password for any further
            // retry.
            EnterChannelModel withPassword = model;
            withPassword.secretNumber = std::move(password);
            // Runs the whole sequence again, including the waiting text and the delay.
            enterChannelWithSecret(info, waitingText, withPassword);
        }));
    top->presentViewController(alert, true);
}

// --- leaving an open room first -------------------------------------------------------------

void QXPushModule::enterLiveRoom(const LiveInfo& info, const std::string& waitingText) {
    auto nav = currentNavigationViewController();
    if (!nav) {
        QV_LOGF("room %@ not entered: the main tab bar is not the window's root", info.roomId);
        return;
    }
    // Copied, because popping changes the container's list while the loop is still reading it.
    const auto stack = nav->viewControllers();
    for (std::size_t i = 0; i < stack.size(); ++i) {
        // The loop stops at the lowest viewer screen: popping to the screen below it also removes
        // any viewer screens higher up.
        if (!std::dynamic_pointer_cast<LivePlayerViewController>(stack[i])) continue;
        if (i == 0) {
            QV_LOG("a viewer screen at the bottom of the stack stays");
        } else {
            // For a stack of [home, list, viewer, profile], the viewer is at index 2, so the pop
            // goes to list (index 1) and removes viewer and profile. The pop is not animated, so
            // the new entry starts from a settled stack.
            nav->popToViewController(stack[i - 1].get(), false);
        }
        break;
    }
    // Always a fresh request for the room; no earlier request is carried over on this road.
    enterChannelWithSecret(info, waitingText, EnterChannelModel::forRoom(info));
}

// --- the push entry -------------------------------------------------------------------------

void QXPushModule::openPushPage(const foundation::Json& payload) {
    // The payload text is scrubbed before it goes into the log.
    QV_LOGF("openPushPage //////////////////////////////  %@",
            foundation::LogScrubber::scrubJsonText(foundation::toJsonText(payload)));
    // A payload whose pType text is not kRoomInvitationType returns silently, with no log line.
    if (foundation::JsonValue(payload).text("pType") != std::optional<std::string>(kRoomInvitationType)) return;
    auto room = roomOfPayload(payload);
    if (!room || !hasText(room->roomId)) {
        QV_LOG("push entry ignored: its content names no roomId");
        return;
    }
    // Checked before any request goes out, so a signed-out device makes no server calls for the
    // push.
    if (!rootTabBarViewController()) {
        QV_LOGF("push entry for room %@ ignored: the main tab bar is not the window's root", room->roomId);
        return;
    }
    auto entry = std::make_shared<PushEntry>();
    entry->record = std::move(*room);
    // With a host userId the entry also waits for the host's name and avatar; without one, only
    // the settings reply is awaited.
    const bool askUser = hasText(entry->record.userId);
    entry->expected = askUser ? 2 : 1;

    // Shared by both requests. The handler does not look at the flag, so if both requests fail,
    // each one shows a toast.
    auto failed = [entry](const std::optional<std::string>& msg) {
        entry->failed = true;
        if (auto top = topBaseScreen()) top->showFailure(msg);
    };
    auto& client = api::WebClient::sharedClient();
    client.getRoomSet(
        entry->record.roomId,
        [entry](const std::optional<RoomSetInfo>& settings) {
            if (entry->failed) return;
            if (settings) {
                entry->record.ticketPrice = foundation::Format::format("%f", settings->ticketPrice);
                // A reply with no settings record leaves the payload's price and secret in place
                // but still counts as an arrival.
                entry->record.secret = settings->secret;
            }
            // Only the last reply goes past this point; with expected at 1, the settings reply
            // enters at once.
            if (++entry->arrived < entry->expected) return;
            // Last in after the user reply: the host must have a name and an avatar by now.
            if (entry->expected > 1 && !(entry->record.name && entry->record.avatar)) {
                QV_LOGF("push entry for room %@ ends: no host name or avatar", entry->record.roomId);
                return;
            }
            enterFromPush(entry);
        },
        failed);
    // The settings request is already out, and the entry completes on that reply alone.
    if (!askUser) {
        QV_LOGF("push entry for room %@: no host userId, no user request", entry->record.roomId);
        return;
    }
    client.getOtherUserBaseInfo(
        entry->record.userId,
        [entry](const api::Task&, const std::optional<shell::UserBaseInfo>& user) {
            if (entry->failed) return;
            // A reply without a record leaves the payload's name and avatar.
            if (user) {
                entry->record.name = user->name;
                entry->record.avatar = user->avatar;
            }
            if (++entry->arrived < entry->expected) return;
            enterFromPush(entry);
        },
        failed);
}

// --- the push account -----------------------------------------------------------------------

void QXPushModule::dealNotificationTokenToSBServer() {
    auto& store = shell::QVAPPSingleton::instance();
    auto& push = push::PushService::shared();
    const auto session = store.session();
    // Without a session the push account is left untouched; the stored token is still registered
    // below.
    if (session.hasLogin()) push.setAccount(session.userId);
    // With no stored token this only logs; the registration observer calls this function again on
    // the next notice.
    if (const auto& token = store.deviceNotificationToken()) {
        push.registerDevice(std::string_view(*token));
    } else {
        QV_LOG("no device token to register yet");
    }
}

}  // namespace live
