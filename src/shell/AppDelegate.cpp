#include "shell/AppDelegate.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/LogScrubber.h"
#include "foundation/ModelMapper.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "im/Conversation.h"
#include "im/ImClient.h"
#include "im/Message.h"
#include "im/TextElem.h"
#include "live/LiveInfo.h"
#include "push/PushService.h"
#include "shell/BaseViewController.h"
#include "shell/C2CMessageObject.h"
#include "shell/NotificationNames.h"
#include "shell/QVAPPSingleton.h"
#include "shell/RoomEntrySeam.h"
#include "shell/SystemNotiModel.h"
#include "shell/UserBaseInfo.h"
#include "ui/Application.h"
#include "ui/BlockAlertView.h"
#include "ui/NavigationController.h"
#include "ui/ToastView.h"
#include "ui/UserNotificationSettings.h"
#include "ui/Window.h"

namespace shell {

namespace {

constexpr int kImLogLevel = 0;
constexpr const char* kRoomInvitationType = "1";
// The position of "ComeInRoomNotification" (mType "7") among the notice names.
constexpr std::size_t kOrderAcceptedIndex = 6;

// The text of a text element; none for every other kind of element.
std::optional<std::string> textOf(const std::shared_ptr<im::Elem>& elem) {
    if (!elem || elem->type() != im::ElemType::Text) return std::nullopt;
    auto text = std::dynamic_pointer_cast<im::TextElem>(elem);
    if (!text) return std::nullopt;
    return text->text();
}

// Who sent a line and where: lets a room drop other rooms' lines and check the sender.
foundation::Json lineUserInfo(const im::Message& msg, const im::Conversation& conversation) {
    return foundation::Json{{kImMessageSenderKey, msg.sender()},
                            {kImConversationReceiverKey, conversation.getReceiver()}};
}

// The text shown for a payload's "aps" / "alert": a text (numbers coerced), or the "body" of an
// alert given as a dictionary.
std::optional<std::string> alertTextOf(const foundation::JsonValue& payload) {
    const auto& alert = foundation::jsonMember(payload.member("aps"), "alert");
    if (foundation::isJsonObject(alert)) return foundation::jsonText(alert, "body");
    return foundation::coerceText(alert);
}

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::make() { return foundation::Object::create<AppDelegate>(); }

std::shared_ptr<AppDelegate> AppDelegate::current() {
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::didCreate() {
    std::weak_ptr<AppDelegate> weak = weakSelf<AppDelegate>();
    foundation::NotificationCenter::defaultCenter().addObserver(
        weak, kUserLogOutNotificationName, [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) self->onUserLogout();
        });
}

// ---------------------------------------------------------------------------------------------
// IM

void AppDelegate::initTXYTX(im::SuccessBlock ok, im::FailBlock fail) {
    auto& client = im::ImClient::shared();
    client.setLogLevel(kImLogLevel);
    auto self = sharedSelf<AppDelegate>();
    client.setMessageListener(std::weak_ptr<im::MessageListener>(self));
    client.setConnectionListener(std::weak_ptr<im::ConnectionListener>(self));
    client.initSdk(foundation::Settings::shared().getInt("im.appId"));
    QVAPPSingleton::setImLoginIdentifierProvider([] { return im::ImClient::shared().getLoginUser(); });
    loginTXIM(std::move(ok), std::move(fail));
}

void AppDelegate::loginTXIM(im::SuccessBlock ok, im::FailBlock fail) {
    auto& store = QVAPPSingleton::instance();
    const auto& record = store.currentLoginUserInfo();
    if (!store.hasLogin() || !record || !record->txIdentifier || !record->txUserSig) {
        // Signed out, or a record without an IM identity: nothing to log in with. A signed-out
        // device must not take the last user's messages.
        QV_LOG("IM login skipped: no session or no IM identity");
        if (fail) {
            foundation::RunLoop::main().post([fail = std::move(fail)] {
                fail(kNoIdentityCode, "no IM identity");
            });
        }
        return;
    }
    const auto appIdText = foundation::Settings::shared().get("im.appId");
    im::LoginParam param;
    param.sdkAppId = foundation::Settings::shared().getInt("im.appId");
    param.accountType = foundation::Settings::shared().get("im.accountType");
    param.appidAt3rd = appIdText;
    param.identifier = *record->txIdentifier;
    param.userSig = *record->txUserSig;
    im::ImClient::shared().login(
        param,
        [ok = std::move(ok), fail] {
            if (!QVAPPSingleton::instance().hasLogin()) {
                // Signed out while the login was on its way: the session it was for is gone.
                im::ImClient::shared().logout();
                QV_LOG("IM login ended: signed out meanwhile");
                if (fail) fail(kNoIdentityCode, "signed out");
                return;
            }
            QV_LOG("成功");
            if (ok) ok();
        },
        [fail](int code, const std::string& msg) {
            QV_LOGF("%@", msg);
            if (fail) fail(code, msg);
        });
}

void AppDelegate::onForceOffline() { loginTXIM(); }

void AppDelegate::onUserSigExpired() { loginTXIM(); }

void AppDelegate::onNewMessage(const std::vector<std::shared_ptr<im::Message>>& msgs) {
    if (im::ImClient::shared().getLoginUser().empty()) {
        // A delivery that was on its way when the user signed out: it is not theirs to see any
        // more.
        if (!msgs.empty()) QV_LOGF("dropped %d messages received after the IM logout", msgs.size());
        return;
    }
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Observers may drop this delegate's last outside reference while a post runs.
    auto keepAlive = sharedSelf<AppDelegate>();
    for (const auto& msg : msgs) {
        if (!msg) continue;
        QV_LOGF("msg : %@", msg->description());
        if (msg->elemCount() == 0) {
            // Nothing to dispatch; the rest of the delivery still is.
            QV_LOGF("skipped a message without elements: %@", msg->msgId());
            continue;
        }
        if (msg->sender() == kSystemSender) {
            for (int i = 0; i < msg->elemCount(); ++i) {
                if (auto text = textOf(msg->getElem(i))) dispatchSystemNotice(*text);
            }
            continue;
        }
        auto conversation = msg->getConversation();
        if (!conversation) continue;
        switch (conversation->getType()) {
            case im::ConversationType::Group:
                for (int i = 0; i < msg->elemCount(); ++i) {
                    auto text = textOf(msg->getElem(i));
                    if (!text) continue;
                    QV_LOG(*text);
                    const auto info = lineUserInfo(*msg, *conversation);
                    if (auto line = foundation::ModelMapper::fromJsonText<UserBaseInfo>(*text)) {
                        center.post(GroupMessagesNotification, std::make_shared<UserBaseInfo>(std::move(*line)),
                                    nullptr, info);
                    } else {
                        center.post(GroupMessagesNotification, std::shared_ptr<void>{}, nullptr, info);
                    }
                }
                break;
            case im::ConversationType::C2C:
                for (int i = 0; i < msg->elemCount(); ++i) {
                    if (!textOf(msg->getElem(i))) continue;
                    center.post(C2CMessagesNotification,
                                std::make_shared<C2CMessageObject>(C2CMessageObject{msg, conversation}),
                                nullptr, lineUserInfo(*msg, *conversation));
                }
                break;
            default:
                break;
        }
    }
}

void AppDelegate::dispatchSystemNotice(const std::string& text) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    auto model = foundation::ModelMapper::fromJsonText<SystemNotiModel>(text);
    if (!model) {
        center.post(TextOnlyMessagesNotification, std::make_shared<std::string>(text));
        return;
    }
    const auto index = model->noticeIndex();
    if (!index) {
        QV_LOGF("system notice of unknown type %@ ignored", model->mType.value_or("(none)"));
        return;
    }
    auto shared = std::make_shared<SystemNotiModel>(std::move(*model));
    center.post(kSystemNoticeNames[*index], shared);
    if (*index == kOrderAcceptedIndex) pushLiveRoom(*shared);
}

void AppDelegate::pushLiveRoom(const SystemNotiModel& model) {
    const auto& content = model.content;
    auto screen = currentViewController();
    if (auto viewer = RoomEntrySeam::viewerScreen(screen)) {
        if (viewer->roomId && content.roomId && *viewer->roomId == *content.roomId) {
            const bool bounty = content.rewardSource == std::optional<std::string>("1");
            ui::BlockAlertView::make(kRoomEntryAlertTitle, bounty ? kBountyTakenHereText : kOrderTakenHereText,
                                     std::nullopt, {kRoomEntryAlertButton})
                ->show();
            return;
        }
        // Leave the other room before entering this one.
        auto nav = screen->navigationController();
        if (nav && nav->topViewController() == screen) nav->popViewController(true);
    }
    live::LiveInfo info;
    info.avatar = content.rAvatar;
    info.roomId = content.roomId;
    info.taskId = content.taskId;
    info.name = content.rName;
    info.userId = content.rUserId;
    info.groupId = content.groupId;
    RoomEntrySeam::enterChannelWithSecret(info, kRoomEntryWaitingText, std::nullopt);
}

std::shared_ptr<ui::ViewController> AppDelegate::currentViewController() const {
    if (!window_) return nullptr;
    return getVisibleViewControllerFrom(window_->rootViewController());
}

std::shared_ptr<ui::ViewController> AppDelegate::getVisibleViewControllerFrom(
    const std::shared_ptr<ui::ViewController>& vc) {
    return ui::Window::visibleViewControllerFrom(vc);
}

// ---------------------------------------------------------------------------------------------
// Push

void AppDelegate::registerPushForIOS8() {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(kAskedForPermissionKey, true);

    ui::UserNotificationAction accept;
    accept.identifier = kAcceptAction;
    accept.title = "Accept";
    accept.activationMode = ui::UserNotificationAction::ActivationMode::Foreground;
    accept.destructive = false;
    accept.authenticationRequired = false;

    ui::UserNotificationCategory invite;
    invite.identifier = kInviteCategory;
    invite.defaultContextActions = {accept};
    invite.minimalContextActions = {accept};

    ui::UserNotificationSettings settings;
    settings.types = ui::UserNotificationSettings::Badge | ui::UserNotificationSettings::Sound |
                     ui::UserNotificationSettings::Alert;
    settings.categories = {invite};

    auto& app = ui::Application::shared();
    app.registerUserNotificationSettings(settings);
    app.registerForRemoteNotifications();
    defaults.setBool(kRequestAlreadySeenKey, true);
}

void AppDelegate::didRegisterForRemoteNotifications(ui::Application& /*app*/,
                                                    const std::vector<std::uint8_t>& deviceToken) {
    auto& push = push::PushService::shared();
    auto& store = QVAPPSingleton::instance();
    const auto tokenText = push.registerDevice(deviceToken);
    store.setDeviceNotificationToken(tokenText.empty() ? std::nullopt : std::optional<std::string>(tokenText));
    const auto session = store.session();
    if (session.hasLogin()) push.setAccount(session.userId);
    push.registerDevice(deviceToken);
    // The token addresses this device's pushes: it stays out of the log.
    QV_LOGF("-----------deviceTokenStr is %@", foundation::LogScrubber::kMask);
    foundation::UserDefaults::standard().setString(kDeviceTokenKey, tokenText);
    foundation::NotificationCenter::defaultCenter().post(QXUIApplicationDidRegisterForRemoteNotifications);
}

void AppDelegate::didFailToRegisterForRemoteNotifications(ui::Application& /*app*/, const std::string& /*error*/) {
    QV_LOG("12312");
}

void AppDelegate::didReceiveRemoteNotification(ui::Application& /*app*/, const foundation::JsonValue& payload) {
    push::PushService::shared().handleReceiveNotification(payload);
    filterNoti(payload, false);
}

void AppDelegate::filterNoti(const foundation::JsonValue& payload, bool launchedFromPush) {
    if (payload.text("pType") != std::optional<std::string>(kRoomInvitationType)) {
        processApsMsg(payload, launchedFromPush);
        return;
    }
    const auto text = alertTextOf(payload);
    showInvitationText(text);
    std::weak_ptr<AppDelegate> weak = weakSelf<AppDelegate>();
    ui::BlockAlertView::make(kRoomEntryAlertTitle, text, std::string(kInvitationCancelTitle),
                             {kInvitationEnterTitle},
                             [weak, payload, launchedFromPush](long index) {
                                 if (index != 1) return;
                                 if (auto self = weak.lock()) self->processApsMsg(payload, launchedFromPush);
                             })
        ->show();
}

void AppDelegate::showInvitationText(const std::optional<std::string>& text) {
    auto screen = currentViewController();
    if (auto base = std::dynamic_pointer_cast<BaseViewController>(screen)) {
        base->showSuccess(text);
        return;
    }
    // Any other screen: the same toast, on the window.
    if (!text || !window_) return;
    ui::ToastView::makeToast(window_, *text, BaseViewController::kToastDuration, ui::ToastView::Position::Center);
}

void AppDelegate::processApsMsg(const foundation::JsonValue& payload, bool launchedFromPush) {
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    if (!payload.isObject()) return;
    if (!launchedFromPush && foundation::isJsonNull(payload.member("aps"))) return;
    foundation::NotificationCenter::defaultCenter().post(QXUIApplicationDidReceivedPushNotification,
                                                         std::shared_ptr<void>{}, nullptr, payload.json());
}

// ---------------------------------------------------------------------------------------------
// Session

void AppDelegate::onUserLogout() {
    auto& client = im::ImClient::shared();
    if (!client.getLoginUser().empty()) {
        client.logout({}, [](int code, const std::string& msg) { QV_LOGF("IM logout failed: %d %@", code, msg); });
    }
    push::PushService::shared().delAccount();
}

}  // namespace shell
