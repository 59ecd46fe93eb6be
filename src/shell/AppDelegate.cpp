/*
 * Implements the application delegate. A fixed launch sequence builds the window and its first
 * screen and defers the network requests to later run-loop turns. The delegate also listens for IM
 * messages and connection events, receives the launch's location fix and handles remote
 * notifications. Received IM texts are decoded and posted again through the default notification
 * centre, and an order-accepted system notice can also open a live room. The QVAPPSingleton
 * session store is the shared state, and the IM, refresh and location steps read its login flag
 * again when their answers arrive, since the user may have signed out in between. Callbacks hold
 * the delegate weakly, so work that outlives it is dropped.
 */
#include "shell/AppDelegate.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Bundle.h"
#include "foundation/Device.h"
#include "foundation/Format.h"
#include "foundation/GlobalQueue.h"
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
#include "live/LivePusher.h"
#include "location/Geocoder.h"
#include "location/LocationManager.h"
#include "models/api/BaseRequest.h"
#include "models/live/LiveInfo.h"
#include "models/profile/EditUserInfoRequestModel.h"
#include "models/shell/CheckAppUpdate.h"
#include "models/shell/SystemNotiModel.h"
#include "models/shell/UserBaseInfo.h"
#include "models/shell/UserInfo.h"
#include "push/PushService.h"
#include "shell/AppImageLoader.h"
#include "shell/BaseViewController.h"
#include "shell/C2CMessageObject.h"
#include "shell/ImClientExtension.h"
#include "shell/NRBTabBarController.h"
#include "shell/NRBTabBarControllerConfig.h"
#include "shell/NewFeatureViewController.h"
#include "shell/RoomEntrySeam.h"
#include "shell/RootViewController.h"
#include "social/SocialKeys.h"
#include "social/SocialKit.h"
#include "social/WeChatClient.h"
#include "ui/Appearance.h"
#include "ui/Application.h"
#include "ui/BlockAlertView.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ToastView.h"
#include "ui/UserNotificationSettings.h"
#include "ui/Window.h"
#include "webimage/WebImageLoader.h"

namespace shell {

namespace {

constexpr int kImLogLevel = 0;
// The navigation bars' background colour, RGB(234, 67, 53), and their title size.
constexpr double kBarRed = 234.0 / 255, kBarGreen = 67.0 / 255, kBarBlue = 53.0 / 255;
constexpr double kBarTitleFontSize = 15;
// Compared with the payload's "pType" text in filterNoti; a missing "pType" or any other value
// skips the invitation alert.
constexpr const char* kRoomInvitationType = "1";
// The position of "ComeInRoomNotification" (mType "7") among the notice names.
constexpr std::size_t kOrderAcceptedIndex = 6;

// The text of a text element; none for every other kind of element.
std::optional<std::string> textOf(const std::shared_ptr<im::Elem>& elem) {
    // The type is checked before the cast, and the cast is checked as well, so a Text-typed
    // element of another class yields none and is never misread.
    if (!elem || elem->type() != im::ElemType::Text) return std::nullopt;
    auto text = std::dynamic_pointer_cast<im::TextElem>(elem);
    if (!text) return std::nullopt;
    return text->text();
}

// Who sent a line and where: lets a room drop other rooms' lines and check the sender.
foundation::Json lineUserInfo(const im::Message& msg, const im::Conversation& conversation) {
    // The same sender and receiver pair becomes the user info of both the group posts and the
    // one-to-one posts in onNewMessage.
    return foundation::Json{{kImMessageSenderKey, msg.sender()},
                            {kImConversationReceiverKey, conversation.getReceiver()}};
}

// The text shown for a payload's "aps" / "alert": a text (numbers coerced), or the "body" of an
// alert given as a dictionary.
std::optional<std::string> alertTextOf(const foundation::JsonValue& payload) {
    // For an alert given as an object only "body" is read, so {"body":"hi","title":"x"} yields
    // "hi" and the title is never shown.
    const auto& alert = foundation::jsonMember(payload.member("aps"), "alert");
    if (foundation::isJsonObject(alert)) return foundation::jsonText(alert, "body");
    return foundation::coerceText(alert);
}

// The push service's access id: a 10-digit number, which may not fit a signed 32-bit integer.
std::uint32_t pushAccessId() {
    const std::string text = foundation::Settings::shared().get("push.accessId");
    std::uint32_t id = 0;
    // The text is parsed into an unsigned 32-bit value, so 4000000000 is accepted. An empty text,
    // a leading minus sign or space, or a value above 4294967295 sets an error code.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // Trailing characters fail too: "123abc" parses 123 but stops short of the end, so 0 is
    // returned rather than a partial id.
    if (ec != std::errc() || end != text.data() + text.size()) {
        QV_LOG("push.accessId is no 32-bit number: the push service starts without an id");
        return 0;
    }
    return id;
}

// "1.2.3" from the version's numbers.
std::string joinedVersion(const std::vector<int>& numbers) {
    std::string text;
    for (const int n : numbers) {
        // The separator goes before every number but the first, since the text is still empty at
        // the first: {7, 4, 1} becomes "7.4.1" and {} stays empty.
        if (!text.empty()) text += '.';
        text += std::to_string(n);
    }
    return text;
}

}  // namespace

// The delegate must live in a shared_ptr, because weakSelf and sharedSelf are used throughout this
// file.
std::shared_ptr<AppDelegate> AppDelegate::make() { return foundation::Object::create<AppDelegate>(); }

std::shared_ptr<AppDelegate> AppDelegate::current() {
    // A host whose delegate is another kind of ApplicationDelegate gets null here.
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::didCreate() {
    // The observers capture only a weak pointer, so the centre never keeps the delegate alive, and
    // a post after it is gone does nothing.
    std::weak_ptr<AppDelegate> weak = weakSelf<AppDelegate>();
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(weak, kUserLogOutNotificationName, [weak](const foundation::Notification&) {
        if (auto self = weak.lock()) self->onUserLogout();
    });
    // A burst of these notices calls onSessionNoLongerValid repeatedly; after the first, that
    // method finds no session and returns.
    center.addObserver(weak, kUserShouldReLoginNotificationIdentifier, [weak](const foundation::Notification&) {
        if (auto self = weak.lock()) self->onSessionNoLongerValid();
    });
}

// ---------------------------------------------------------------------------------------------
// Launch

bool AppDelegate::didFinishLaunching(ui::Application& /*app*/, const ui::LaunchOptions& options) {
    if (window_) return true;  // the host built the window and its first screen itself
    initUIAppearance();
    getInReviewFlag();
    registerInAppNotification();
    loginFromStoredRecord();
    // makeWindow must come before chooseRootViewController and showWindow, since both use window_
    // without a null check.
    makeWindow();
    chooseRootViewController(options);
    showWindow();
    setUM();
    setInitXG();
    getLocation();
    chectTheAppVerson();
    return true;
}

void AppDelegate::initUIAppearance() {
    auto& bar = ui::Appearance::navigationBar();
    // A solid 1 x 1 image of the bar colour is set as the background image; together with the
    // empty shadow image on the next line it leaves no hairline under the bar.
    bar.backgroundImage = ui::Image::filled(ui::Color::rgb(kBarRed, kBarGreen, kBarBlue), {1, 1});
    bar.shadowImage = ui::Image::empty();
    bar.tintColor = ui::Color::white();
    ui::TextAttributes title;
    title.font = ui::Font::systemFont(kBarTitleFontSize);
    title.color = ui::Color::white();
    bar.titleTextAttributes = title;
}

void AppDelegate::afterFirstFrame(void (AppDelegate::*step)()) {
    // The launch's own turn ends with the first screen on the window; the step runs on the
    // next one. The first server request opens libcurl and the libraries behind it, which no
    // first screen needs.
    foundation::RunLoop::main().post(weakly(step));
}

void AppDelegate::getInReviewFlag() { afterFirstFrame(&AppDelegate::requestInReviewFlag); }

void AppDelegate::requestInReviewFlag() {
    // Any flag other than 0, negative ones included, turns review mode on. On failure nothing is
    // written, so the singleton keeps its current value.
    api::WebClient::sharedClient().getFlagValue(
        api::BaseRequest{},
        [](const api::Task&, std::int64_t flag) { QVAPPSingleton::instance().setIsInReview(flag != 0); },
        [](const std::optional<std::string>& msg) {
            QV_LOGF("review-mode flag not known: %@", msg.value_or(""));
        });
}

void AppDelegate::registerInAppNotification() {}

void AppDelegate::loginFromStoredRecord() {
    auto& store = QVAPPSingleton::instance();
    const auto& record = store.currentLoginUserInfo();
    // The stored record of a user who signed out stays on the device: it must not sign them in
    // to IM again.
    if (!store.hasLogin() || !record || !record->txIdentifier || !record->txUserSig) return;
    initTXYTX();
}

void AppDelegate::makeWindow() { window_ = ui::Window::make(ui::Screen::main().bounds()); }

void AppDelegate::chooseRootViewController(const ui::LaunchOptions& options) {
    auto& store = QVAPPSingleton::instance();
    if (store.hasLogin()) {
        // With a session the tab bar is built at once from the stored record; the fresh record is
        // fetched only after the first frame, so the first screen never waits on the network.
        window_->setRootViewController(NRBTabBarControllerConfig::make()->tabBarController());
        afterFirstFrame(&AppDelegate::refreshStoredRecord);
        // A launch payload is copied into the posted call and reaches filterNoti
        // kLaunchPayloadDelay seconds later, marked as launched from push, so processApsMsg
        // forwards it even without an "aps" entry.
        if (options.remoteNotification) {
            foundation::RunLoop::main().postAfter(
                kLaunchPayloadDelay,
                weakly(&AppDelegate::filterNoti, *options.remoteNotification, true));
        }
        return;
    }
    const std::string version = foundation::Bundle::main().buildVersion();
    // A first launch has no stored version, so the comparison fails and the guide is shown. With
    // stored "41" and build "42" the guide is shown and "42" is stored, so the next launch without
    // a session shows the landing screen.
    if (store.currentVersion() == std::optional<std::string>(version)) {
        window_->setRootViewController(RootViewController::make());
        return;
    }
    window_->setRootViewController(NewFeatureViewController::make());
    // The version is stored only on this no-session path, so a signed-in launch never marks the
    // guide as seen.
    store.setCurrentVersion(version);
}

void AppDelegate::refreshStoredRecord() {
    auto& store = QVAPPSingleton::instance();
    // A session that ended before the first frame has no record to refresh.
    if (!store.hasLogin()) return;
    api::WebClient::sharedClient().getUserInfo(
        store.currentLoginUserId(),
        [](const api::Task&, const std::optional<UserInfo>& info) {
            // A refused fetch delivers no record: the stored one stays in use. So does a
            // record that answers after its user signed out.
            if (info) {
                QVAPPSingleton::instance().setFetchedLoginUserInfo(info);
            } else {
                QV_LOG("the user record was not refreshed: the stored one stays");
            }
        },
        [](const std::optional<std::string>& msg) { QV_LOGF("%@", msg.value_or("")); });
}

void AppDelegate::showWindow() {
    window_->makeKeyAndVisible();
    // The live-video layer reports its version as a list of numbers, which joinedVersion writes
    // as, for example, "1.2.3".
    QV_LOGF("SDK Version = %@", joinedVersion(livevideo::LivePusher::version()));
}

void AppDelegate::setUM() { social::SocialKit::shared().setup(social::SocialKeys::fromSettings()); }

void AppDelegate::setInitXG() {
    auto& push = push::PushService::shared();
    // pushAccessId answers 0 when the setting is not a 32-bit number; the service is still
    // started, with that 0.
    push.start(pushAccessId(), foundation::Settings::shared().get("push.accessKey"));
    std::weak_ptr<AppDelegate> weak = weakSelf<AppDelegate>();
    // The handler is kept by the push service and captures the delegate weakly, so the service
    // never keeps it alive.
    push.setReregisterHandler([weak] {
        auto self = weak.lock();
        if (!self || push::PushService::shared().isUnregistered()) return;
        self->registerPushForIOS8();
    });
}

void AppDelegate::getLocation() {
    // With location services off no manager is made, and locManager_ stays null.
    if (!location::LocationManager::locationServicesEnabled()) {
        QV_LOG(kLocationOffLogLine);
        return;
    }
    locManager_ = location::LocationManager::make();
    locManager_->setDelegate(sharedSelf<AppDelegate>());
    locManager_->setDesiredAccuracy(location::LocationManager::kAccuracyBest);
    // Updates start before the distance filter is set. When-in-use authorization is requested only
    // on system version 8 or later; earlier systems start updates without that request.
    locManager_->startUpdatingLocation();
    locManager_->setDistanceFilter(kLocationDistanceFilter);
    if (foundation::Device::systemVersion() >= kWhenInUseSystemVersion) locManager_->requestWhenInUseAuthorization();
}

void AppDelegate::locationManagerDidUpdateLocations(location::LocationManager& manager,
                                                    const std::vector<location::Location>& locations) {
    // An empty batch is ignored and updates keep running; only a batch with at least one fix stops
    // them.
    if (locations.empty()) return;
    // Only the last entry of the batch is geocoded.
    const auto& fix = locations.back();
    QV_LOGF("纠偏前:%f %f", fix.latitude, fix.longitude);
    std::weak_ptr<AppDelegate> weak = weakSelf<AppDelegate>();
    location::Geocoder::make()->reverseGeocodeLocation(
        fix, [weak](const std::vector<location::Placemark>& placemarks, const auto& /*error*/) {
            auto self = weak.lock();
            // The answer is dropped when the delegate is gone or no placemark came back; otherwise
            // only the first placemark is used.
            if (!self || placemarks.empty()) return;
            const auto& place = placemarks.front();
            self->uploadUserLocation(place.administrativeArea, place.locality, place.subLocality);
        });
    // The updates stop after the first batch that has a fix, so the launch uploads one fix. The
    // geocoder answers later.
    manager.stopUpdatingLocation();
}

void AppDelegate::uploadUserLocation(const std::optional<std::string>& province,
                                     const std::optional<std::string>& locality,
                                     const std::optional<std::string>& area) {
    // Checked when the placemark arrives, since the user may have signed out after the fix was
    // taken.
    if (!QVAPPSingleton::instance().hasLogin()) return;
    profile::EditUserInfoRequestModel request;
    // The ids are always the header's "1", "2" and "3"; only the names come from the placemark,
    // and any of them may be absent.
    request.provId = kProvinceId;
    request.provName = province;
    request.cityId = kCityId;
    request.cityName = locality;
    request.areaId = kAreaId;
    request.areaName = area;
    // The success and failure handlers are both empty, so the reply and any error are ignored.
    api::WebClient::sharedClient().editUserProfile(request, {}, {});
}

void AppDelegate::chectTheAppVerson() {
    std::weak_ptr<AppDelegate> weak = weakSelf<AppDelegate>();
    // The start reads the session store and the settings on the background thread. Promised to
    // the main loop as work under way, so that a loop on a virtual clock (tests) waits for it
    // rather than ending its turn, and a test's teardown never resets what is still being read.
    foundation::RunLoop::main().promisePost();
    // dropPromise runs once the request has been started, which balances the promisePost above;
    // the answer itself comes later on the main loop.
    foundation::GlobalQueue::async([weak] {
        // The client hands the answer to the main loop; only the request starts here.
        api::WebClient::sharedClient().checkAppUpdate(
            [weak](const std::optional<CheckAppUpdate>& update) {
                // The weak capture drops the answer if the delegate is gone by then.
                if (auto self = weak.lock()) self->showUpdateAlert(update);
            },
            {});
        foundation::RunLoop::main().dropPromise();
    });
}

void AppDelegate::showUpdateAlert(const std::optional<CheckAppUpdate>& update) {
    // No answer, or an answer without a newer version, shows nothing.
    if (!update || !update->hasNewVersion) return;
    const std::string message =
        foundation::Format::format(kUpdateAlertFormat, update->versionName.value_or(""), update->versionDes.value_or(""));
    const bool forced = update->isForceUpdate;
    // A forced update gets no cancel button, so its only button is the update one.
    const std::optional<std::string> cancel =
        forced ? std::nullopt : std::optional<std::string>(kUpdateLaterTitle);
    // "去更新" is index 1 after the cancel button, index 0 alone; either opens the address.
    const long updateIndex = forced ? 0 : 1;
    ui::BlockAlertView::make(kUpdateAlertTitle, message, cancel, {kUpdateNowTitle},
                             [updateIndex, url = update->apkUrl](long index) {
                                 // Any other index, which is the cancel button, does nothing, and
                                 // so does an answer without an address. A failed open is only
                                 // logged.
                                 if (index != updateIndex || !url) return;
                                 if (!ui::Application::shared().openURL(*url)) {
                                     QV_LOG("the new version's address does not open");
                                 }
                             })
        ->show();
}

// ---------------------------------------------------------------------------------------------
// URLs and lifecycle

bool AppDelegate::openURL(ui::Application& /*app*/, const foundation::Url& url,
                          const std::string& /*sourceApplication*/, const foundation::JsonValue& /*annotation*/) {
    auto& kit = social::SocialKit::shared();
    // The social kit sees every URL first. Only a URL it declines is checked for the refused host,
    // and everything else goes to the WeChat client, whose answer is returned.
    if (kit.handleOpenURL(url)) return true;
    if (url.host() == kRefusedUrlHost) return false;
    return kit.weChat().handleOpenURL(url);
}

// This entry point skips both the social kit and the host check and goes straight to the WeChat
// client.
bool AppDelegate::handleOpenURL(ui::Application& /*app*/, const foundation::Url& url) {
    return social::SocialKit::shared().weChat().handleOpenURL(url);
}

void AppDelegate::didEnterBackground(ui::Application& app) {
    // The unread count is read at the moment the app enters the background. processApsMsg clears
    // the badge to 0 again.
    app.setApplicationIconBadgeNumber(static_cast<long>(ImClientExtension::getAllUnReadMessageNum()));
}

void AppDelegate::didReceiveMemoryWarning(ui::Application& /*app*/) {
    auto loader = AppImageLoader::existing();
    if (!loader) return;
    loader->cancelAll();
    loader->clearMemory();
}

// ---------------------------------------------------------------------------------------------
// IM

void AppDelegate::initTXYTX(im::SuccessBlock ok, im::FailBlock fail) {
    auto& client = im::ImClient::shared();
    client.setLogLevel(kImLogLevel);
    auto self = sharedSelf<AppDelegate>();
    // The IM client gets the delegate as weak pointers only, so it never owns it.
    client.setMessageListener(std::weak_ptr<im::MessageListener>(self));
    client.setConnectionListener(std::weak_ptr<im::ConnectionListener>(self));
    // The app id is read here as an integer; loginTXIM reads it again, both as an integer and as
    // its text.
    client.initSdk(foundation::Settings::shared().getInt("im.appId"));
    // The session store gets a provider that asks the IM client for its current login user each
    // time it is called.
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
            // The failure is posted to a later turn, so fail never runs inside the loginTXIM call
            // itself.
            foundation::RunLoop::main().post([fail = std::move(fail)] {
                fail(kNoIdentityCode, "no IM identity");
            });
        }
        return;
    }
    const auto appIdText = foundation::Settings::shared().get("im.appId");
    im::LoginParam param;
    // The one "im.appId" setting fills two fields: its integer value as sdkAppId and its text as
    // appidAt3rd.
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
            // The SDK's error code and message are passed on unchanged.
            if (fail) fail(code, msg);
        });
}

// Both events call loginTXIM with no callbacks, and it checks the session and the stored record
// first.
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
        // Null entries and messages without elements are skipped one at a time; the rest of the
        // batch is still dispatched.
        if (!msg) continue;
        QV_LOGF("msg : %@", msg->description());
        if (msg->elemCount() == 0) {
            // Nothing to dispatch; the rest of the delivery still is.
            QV_LOGF("skipped a message without elements: %@", msg->msgId());
            continue;
        }
        // Messages from the system sender are handled as notices whatever their conversation type.
        // Each text element goes to dispatchSystemNotice, and other elements are ignored.
        if (msg->sender() == kSystemSender) {
            for (int i = 0; i < msg->elemCount(); ++i) {
                if (auto text = textOf(msg->getElem(i))) dispatchSystemNotice(*text);
            }
            continue;
        }
        auto conversation = msg->getConversation();
        // A message without a conversation cannot be routed, so it is skipped.
        if (!conversation) continue;
        switch (conversation->getType()) {
            case im::ConversationType::Group:
                for (int i = 0; i < msg->elemCount(); ++i) {
                    auto text = textOf(msg->getElem(i));
                    if (!text) continue;
                    QV_LOG(*text);
                    const auto info = lineUserInfo(*msg, *conversation);
                    // A text that parses as UserBaseInfo is posted as the object. One that does
                    // not is still posted, with a null object, so every text element gives exactly
                    // one post with the same user info.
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
                    // Each text element gives one post carrying the whole message and conversation
                    // rather than the text, so a message with two text elements posts that message
                    // twice.
                    if (!textOf(msg->getElem(i))) continue;
                    center.post(C2CMessagesNotification,
                                std::make_shared<C2CMessageObject>(C2CMessageObject{msg, conversation}),
                                nullptr, lineUserInfo(*msg, *conversation));
                }
                break;
            // Other conversation types are ignored.
            default:
                break;
        }
    }
}

void AppDelegate::dispatchSystemNotice(const std::string& text) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Text that does not parse as a SystemNotiModel is posted as a plain string under
    // TextOnlyMessagesNotification.
    auto model = foundation::ModelMapper::fromJsonText<SystemNotiModel>(text);
    if (!model) {
        center.post(TextOnlyMessagesNotification, std::make_shared<std::string>(text));
        return;
    }
    // noticeIndex maps the model's mType to a position in kSystemNoticeNames. An unknown type is
    // logged and not posted.
    const auto index = model->noticeIndex();
    if (!index) {
        QV_LOGF("system notice of unknown type %@ ignored", model->mType.value_or("(none)"));
        return;
    }
    // One shared model is posted to the observers and, for an accepted order, also passed to
    // pushLiveRoom.
    auto shared = std::make_shared<SystemNotiModel>(std::move(*model));
    center.post(kSystemNoticeNames[*index], shared);
    // The room entry starts only after the observers have had the notice.
    if (*index == kOrderAcceptedIndex) pushLiveRoom(*shared);
}

void AppDelegate::pushLiveRoom(const SystemNotiModel& model) {
    const auto& content = model.content;
    auto screen = currentViewController();
    // A non-null viewer means the visible screen is a room viewer; without one, the room is
    // entered directly.
    if (auto viewer = RoomEntrySeam::viewerScreen(screen)) {
        // The same room means both ids are present and equal. The user is already watching it, so
        // only an alert is shown, with the bounty text when the reward source is "1".
        if (viewer->roomId && content.roomId && *viewer->roomId == *content.roomId) {
            const bool bounty = content.rewardSource == std::optional<std::string>("1");
            ui::BlockAlertView::make(kRoomEntryAlertTitle, bounty ? kBountyTakenHereText : kOrderTakenHereText,
                                     std::nullopt, {kRoomEntryAlertButton})
                ->show();
            return;
        }
        // Leave the other room before entering this one.
        auto nav = screen->navigationController();
        // The viewer is popped only when it is the top of its navigation stack; otherwise the new
        // room is entered without leaving the old one.
        if (nav && nav->topViewController() == screen) nav->popViewController(true);
    }
    // The room entry is filled from the notice's content, with rAvatar, rName and rUserId as the
    // avatar, name and user id.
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
    // Before makeWindow there is no window, so the answer is null.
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
    // The asked flag is written before the registration calls and the seen flag after them; both
    // are written again on every call.
    defaults.setBool(kAskedForPermissionKey, true);

    ui::UserNotificationAction accept;
    accept.identifier = kAcceptAction;
    accept.title = "Accept";
    // The invitation's single action opens the app in the foreground, is not destructive and needs
    // no authentication. It fills both the default and the minimal contexts.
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
    // registerDevice returns the token as text. An empty text clears the stored notification token
    // instead of storing an empty string.
    const auto tokenText = push.registerDevice(deviceToken);
    store.setDeviceNotificationToken(tokenText.empty() ? std::nullopt : std::optional<std::string>(tokenText));
    const auto session = store.session();
    // The push account is bound only while a session exists; a signed-out device is registered
    // without an account.
    if (session.hasLogin()) push.setAccount(session.userId);
    push.registerDevice(deviceToken);
    // The token addresses this device's pushes: it stays out of the log.
    QV_LOGF("-----------deviceTokenStr is %@", foundation::LogScrubber::kMask);
    // The token text is stored under kDeviceTokenKey even when empty, and observers are then told
    // that the registration succeeded.
    foundation::UserDefaults::standard().setString(kDeviceTokenKey, tokenText);
    foundation::NotificationCenter::defaultCenter().post(QXUIApplicationDidRegisterForRemoteNotifications);
}

void AppDelegate::didFailToRegisterForRemoteNotifications(ui::Application& /*app*/, const std::string& /*error*/) {
    QV_LOG("12312");
}

void AppDelegate::didReceiveRemoteNotification(ui::Application& /*app*/, const foundation::JsonValue& payload) {
    // The push service sees the payload first. filterNoti then runs with launchedFromPush false,
    // so processApsMsg drops a payload that has no "aps" entry.
    push::PushService::shared().handleReceiveNotification(payload);
    filterNoti(payload, false);
}

void AppDelegate::filterNoti(const foundation::JsonValue& payload, bool launchedFromPush) {
    if (payload.text("pType") != std::optional<std::string>(kRoomInvitationType)) {
        processApsMsg(payload, launchedFromPush);
        return;
    }
    const auto text = alertTextOf(payload);
    // The text is shown first, then the alert asks. Only the second button (index 1) forwards the
    // payload; cancel, at index 0, drops it.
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
    // A BaseViewController shows the text with showSuccess, even when the text is absent. Any
    // other screen falls back to a toast on the window, which needs both a text and a window.
    if (auto base = std::dynamic_pointer_cast<BaseViewController>(screen)) {
        base->showSuccess(text);
        return;
    }
    // Any other screen: the same toast, on the window.
    if (!text || !window_) return;
    ui::ToastView::makeToast(window_, *text, BaseViewController::kToastDuration, ui::ToastView::Position::Center);
}

void AppDelegate::processApsMsg(const foundation::JsonValue& payload, bool launchedFromPush) {
    // The badge is cleared before any check, so even a payload that is not forwarded clears it.
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    if (!payload.isObject()) return;
    // A payload received while the app runs is dropped when its "aps" member reads as null. A
    // launch payload skips this check.
    if (!launchedFromPush && foundation::isJsonNull(payload.member("aps"))) return;
    // The whole payload travels as the notification's user info, with no object and no sender.
    foundation::NotificationCenter::defaultCenter().post(QXUIApplicationDidReceivedPushNotification,
                                                         std::shared_ptr<void>{}, nullptr, payload.json());
}

// ---------------------------------------------------------------------------------------------
// Session

void AppDelegate::onUserLogout() {
    auto& client = im::ImClient::shared();
    // The IM client is logged out only when someone is logged in. A failure is only logged, and
    // the push unbinding and the root change go ahead either way.
    if (!client.getLoginUser().empty()) {
        client.logout({}, [](int code, const std::string& msg) { QV_LOGF("IM logout failed: %d %@", code, msg); });
    }
    push::PushService::shared().delAccount();
    // With no window yet, the root is not replaced.
    if (window_) replaceRoot(RootViewController::make());
}

void AppDelegate::onSessionNoLongerValid() {
    auto& store = QVAPPSingleton::instance();
    // Only the first of a burst of refused requests finds a session to end.
    if (!store.hasLogin()) return;
    QV_LOG("the server no longer knows the session: signed out");
    store.logOut();
}

void AppDelegate::replaceRoot(std::shared_ptr<ui::ViewController> root) {
    // The old root is kept alive until the end of the turn; with no root there is nothing to keep.
    if (auto old = window_->rootViewController()) foundation::RunLoop::main().deferRelease(std::move(old));
    window_->setRootViewController(std::move(root));
}

}  // namespace shell
