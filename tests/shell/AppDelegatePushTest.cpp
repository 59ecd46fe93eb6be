/*
 * Covers the app delegate's push handling. filterNoti decides from a payload's pType and aps and
 * from whether the app launched from the push. An invitation (pType 1) shows an alert with "取消"
 * and "进入直播间" plus a toast of its text. It clears the badge and hands the payload on only after
 * the user enters, and only when aps exists or the app launched from the push. Other payloads
 * clear the badge and are handed on under the same aps-or-launch rule. Further tests cover where
 * the toast lands, a choice after the delegate is freed, the order against the push service,
 * device-token registration and its failure, and the notification settings requested.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "AppDelegateFixture.h"
#include "shell/BaseViewController.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/ToastView.h"

namespace {

using apptest::Post;
using foundation::Json;
using foundation::JsonValue;
using qvtest::TransitionDriver;
using qvtest::WidgetFinder;

class AppDelegatePushTest : public apptest::AppDelegateTest {
protected:
    // The shared application holds the badge number, the registration count and the notification
    // settings the delegate sets.
    ui::Application& app() { return ui::Application::shared(); }
};

TEST_F(AppDelegatePushTest, TheFilterAsksForInvitationsAndHandsPayloadsOn) {
    // The visible screen is a base screen, so the invitation's toast shows on it.
    auto screen = shell::BaseViewController::make();
    appWindow()->setRootViewController(screen);
    runUntilIdle();

    // None means the case taps no alert button, either because no alert shows or because the
    // choice is left open.
    enum class Button { None, Cancel, Enter };
    struct Case {
        const char* what;
        Json payload;
        bool launchedFromPush;
        Button button;
        bool alert;        // the invitation alert (and its toast) showed
        long badgeAfter;   // the badge starts at 5
        bool posted;       // handed on as "QXUIApplicationDidReceivedPushNotification"
    };
    const Json aps = {{"alert", "主播邀请你进入直播间"}};
    const Json content = {{"roomId", "r1"}};
    // A numeric pType 1 counts as an invitation like "1". A null aps counts as absent. A missing
    // payload posts nothing even when launched from the push.
    const std::vector<Case> cases = {
        {.what = "invitation, enter", .payload = {{"pType", "1"}, {"aps", aps}, {"content", content}},
         .launchedFromPush = false, .button = Button::Enter, .alert = true, .badgeAfter = 0, .posted = true},
        {.what = "invitation, cancel", .payload = {{"pType", "1"}, {"aps", aps}}, .launchedFromPush = false,
         .button = Button::Cancel, .alert = true, .badgeAfter = 5, .posted = false},
        {.what = "invitation from launch, enter", .payload = {{"pType", "1"}, {"aps", aps}}, .launchedFromPush = true,
         .button = Button::Enter, .alert = true, .badgeAfter = 0, .posted = true},
        {.what = "invitation without aps, enter", .payload = {{"pType", "1"}}, .launchedFromPush = false,
         .button = Button::Enter, .alert = true, .badgeAfter = 0, .posted = false},
        {.what = "invitation without aps from launch, enter", .payload = {{"pType", "1"}}, .launchedFromPush = true,
         .button = Button::Enter, .alert = true, .badgeAfter = 0, .posted = true},
        {.what = "invitation with a numeric type", .payload = {{"pType", 1}, {"aps", aps}}, .launchedFromPush = false,
         .button = Button::Enter, .alert = true, .badgeAfter = 0, .posted = true},
        {.what = "other type with aps", .payload = {{"pType", "2"}, {"aps", aps}}, .launchedFromPush = false,
         .button = Button::None, .alert = false, .badgeAfter = 0, .posted = true},
        {.what = "no type with aps", .payload = {{"aps", aps}}, .launchedFromPush = false, .button = Button::None,
         .alert = false, .badgeAfter = 0, .posted = true},
        {.what = "no type, no aps", .payload = {{"x", 1}}, .launchedFromPush = false, .button = Button::None,
         .alert = false, .badgeAfter = 0, .posted = false},
        {.what = "no type, no aps, from launch", .payload = {{"x", 1}}, .launchedFromPush = true,
         .button = Button::None, .alert = false, .badgeAfter = 0, .posted = true},
        {.what = "aps null counts as absent", .payload = {{"aps", nullptr}}, .launchedFromPush = false,
         .button = Button::None, .alert = false, .badgeAfter = 0, .posted = false},
        {.what = "no payload at all", .payload = Json(), .launchedFromPush = true, .button = Button::None,
         .alert = false, .badgeAfter = 0, .posted = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        posts_.clear();
        // State from the previous case is cleared so each case starts with no alert, no live toast
        // and a badge of 5.
        ui::BlockAlertView::dismissAll();
        advance(5);  // earlier toasts run out
        app().setApplicationIconBadgeNumber(5);

        delegate_->filterNoti(JsonValue(c.payload), c.launchedFromPush);
        auto alert = WidgetFinder::currentAlert();
        EXPECT_EQ(alert != nullptr, c.alert);
        // The invitation's text shows as a success toast (none when the payload has no text).
        const bool hasText = c.alert && c.payload.contains("aps");
        EXPECT_EQ(WidgetFinder::toastTexts(*screen->view()),
                  hasText ? std::vector<std::string>{"主播邀请你进入直播间"} : std::vector<std::string>{});
        if (alert) {
            EXPECT_EQ(alert->title(), "提示");
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
            EXPECT_EQ(alert->buttonTitleAtIndex(1), "进入直播间");
            // With the alert still open, nothing is posted and the badge keeps 5. The badge and
            // the hand-on only follow the chosen button.
            EXPECT_TRUE(posts_.empty()) << "nothing is handed on before the user chooses";
            EXPECT_EQ(app().applicationIconBadgeNumber(), 5);
            if (c.button != Button::None) {
                ASSERT_TRUE(WidgetFinder::tapAlertButton(c.button == Button::Enter ? 1 : 0));
            }
        }
        EXPECT_EQ(app().applicationIconBadgeNumber(), c.badgeAfter);
        if (c.posted) {
            // The hand-on posts no object, and its user info is the payload itself, so the dump
            // equals the case's JSON.
            EXPECT_EQ(posts_, (std::vector<Post>{{shell::QXUIApplicationDidReceivedPushNotification, "",
                                                  c.payload.dump()}}));
        } else {
            EXPECT_TRUE(posts_.empty());
        }
    }
}

TEST_F(AppDelegatePushTest, TheInvitationTextShowsOnWhateverScreenIsVisible) {
    // The alert text here is a dictionary with a body, and the same text still reaches the toast
    // and the alert message.
    const Json payload = {{"pType", "1"}, {"aps", {{"alert", {{"body", "来看直播"}}}}}};

    // A screen that is not a base screen: the toast goes to the window.
    appWindow()->setRootViewController(probe("plain"));
    runUntilIdle();
    delegate_->filterNoti(JsonValue(payload), false);
    EXPECT_EQ(WidgetFinder::toastTexts(*appWindow()), std::vector<std::string>{"来看直播"});
    ASSERT_TRUE(WidgetFinder::currentAlert());
    EXPECT_EQ(WidgetFinder::currentAlert()->message(), "来看直播");
    ui::BlockAlertView::dismissAll();

    // No screen at all, and no window: still the alert, nothing crashes.
    appWindow()->setRootViewController(nullptr);
    runUntilIdle();
    delegate_->filterNoti(JsonValue(payload), false);
    EXPECT_TRUE(WidgetFinder::currentAlert());
    ui::BlockAlertView::dismissAll();
    delegate_->setWindow(nullptr);
    delegate_->filterNoti(JsonValue(payload), false);
    ASSERT_TRUE(WidgetFinder::currentAlert());
    ASSERT_TRUE(WidgetFinder::tapAlertButton(1));
    EXPECT_EQ(posts_.size(), 1u);
}

TEST_F(AppDelegatePushTest, TheInvitationTextShowsOnAScreenPresentedOverTheTabs) {
    const Json payload = {{"pType", "1"}, {"aps", {{"alert", "来看直播"}}}};
    auto home = shell::BaseViewController::make();
    auto tabs = ui::TabBarController::make();
    tabs->setViewControllers({ui::NavigationController::make(home), probe("mine")});
    appWindow()->setRootViewController(tabs);
    // The guest sign-in, presented from the home screen: the tab bar hosts it.
    auto signIn = shell::BaseViewController::make();
    home->presentViewController(ui::NavigationController::make(signIn), false);
    // Finishes the presentation so the sign-in screen is the visible one when the push arrives.
    ASSERT_TRUE(TransitionDriver::finishAll());

    delegate_->filterNoti(JsonValue(payload), false);
    // The toast goes to the screen presented over the tabs, not the home screen it covers.
    EXPECT_EQ(WidgetFinder::toastTexts(*signIn->view()), std::vector<std::string>{"来看直播"});
    EXPECT_TRUE(WidgetFinder::toastTexts(*home->view()).empty()) << "not on the covered screen";
    ui::BlockAlertView::dismissAll();
}

TEST_F(AppDelegatePushTest, AChoiceAfterTheDelegateIsGoneDoesNothing) {
    delegate_->filterNoti(JsonValue(Json{{"pType", "1"}, {"aps", {{"alert", "x"}}}}), false);
    // The delegate is freed while its alert is still open, so tapping enter must neither clear the
    // badge (3) nor post.
    delegate_.reset();
    app().setApplicationIconBadgeNumber(3);
    ASSERT_TRUE(WidgetFinder::tapAlertButton(1));
    EXPECT_EQ(app().applicationIconBadgeNumber(), 3);
    EXPECT_TRUE(posts_.empty());
}

TEST_F(AppDelegatePushTest, AReceivedPayloadGoesToThePushServiceFirst) {
    const Json payload = {{"pType", "2"}, {"aps", {{"alert", "hi"}}}};
    std::vector<std::string> pushCallsAtPost;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::QXUIApplicationDidReceivedPushNotification,
        [&](const foundation::Notification&) { pushCallsAtPost = push::PushService::shared().callNames(); });
    app().launch(delegate_);
    app().deliverRemoteNotification(JsonValue(payload));
    EXPECT_EQ(pushCallsAtPost, std::vector<std::string>{"handleReceiveNotification"});
    ASSERT_EQ(push::PushService::shared().receivedPayloads().size(), 1u);
    EXPECT_EQ(push::PushService::shared().receivedPayloads()[0].json(), payload);
}

TEST_F(AppDelegatePushTest, TheDeviceTokenIsRegisteredBoundStoredAndAnnounced) {
    // The token bytes are written as lowercase hex without separators, e.g. {0xc0, 0xff, 0xee,
    // 0x01} gives "c0ffee01".
    const std::vector<std::uint8_t> token = {0xc0, 0xff, 0xee, 0x01};
    const std::string tokenText = "c0ffee01";
    for (bool withSession : {false, true}) {
        SCOPED_TRACE(withSession ? "with a session" : "signed out");
        shell::QVAPPSingleton::resetForTesting();
        // Each pass starts without a stored token, with a fresh push service and an empty log, so
        // one pass cannot satisfy the other's checks.
        foundation::UserDefaults::standard().removeObject(shell::AppDelegate::kDeviceTokenKey);
        push::PushService::resetShared();
        posts_.clear();
        clearLog();
        if (withSession) signIn("42");

        // What the room entry module sees when it hears the announcement.
        std::optional<std::string> storeTokenAtPost;
        std::optional<std::string> defaultsTokenAtPost;
        auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
            shell::QXUIApplicationDidRegisterForRemoteNotifications, [&](const foundation::Notification&) {
                storeTokenAtPost = shell::QVAPPSingleton::instance().deviceNotificationToken();
                defaultsTokenAtPost = foundation::UserDefaults::standard().string(shell::AppDelegate::kDeviceTokenKey);
            });

        delegate_->didRegisterForRemoteNotifications(app(), token);

        // The device is registered, then, only with a session, bound to the user id, then
        // registered again.
        std::vector<push::PushService::Call> expected = {{"registerDevice", tokenText}};
        if (withSession) expected.push_back({"setAccount", "42"});
        expected.push_back({"registerDevice", tokenText});
        EXPECT_EQ(push::PushService::shared().calls(), expected);
        // Both the session store and the defaults already hold the token when the announcement is
        // posted, so listeners can read it.
        EXPECT_EQ(storeTokenAtPost, tokenText);
        EXPECT_EQ(defaultsTokenAtPost, tokenText);
        EXPECT_EQ(posts_, (std::vector<Post>{{shell::QXUIApplicationDidRegisterForRemoteNotifications, "", ""}}));
        // The log line shows "***" in place of the token, and the token text itself never appears.
        EXPECT_TRUE(logged("-----------deviceTokenStr is ***"));
        EXPECT_FALSE(logged(tokenText)) << "the token stays out of the log";
    }
}

TEST_F(AppDelegatePushTest, RegistrationFailureOnlyWritesALine) {
    app().launch(delegate_);
    posts_.clear();
    // A registration error leaves only a log line. It brings no post, no push service call and no
    // stored token.
    app().deliverRegistrationError("no network");
    EXPECT_TRUE(logged("12312"));
    EXPECT_TRUE(posts_.empty());
    EXPECT_TRUE(push::PushService::shared().calls().empty());
    EXPECT_FALSE(shell::QVAPPSingleton::instance().deviceNotificationToken().has_value());
}

TEST_F(AppDelegatePushTest, RegistrationAsksForBadgeSoundAlertAndTheInvitationCategory) {
    auto& defaults = foundation::UserDefaults::standard();
    // Requests badge, sound and alert with a single invitation category. Its one foreground
    // "Accept" action serves both the default and the minimal context, and both defaults flags
    // record that permission was asked.
    delegate_->registerPushForIOS8();

    EXPECT_EQ(defaults.boolean("HNAskedForNotificationPermission"), true);
    EXPECT_EQ(defaults.boolean("PushNotificationRequestAlreadySeen"), true);
    EXPECT_EQ(app().remoteNotificationRegistrationCount(), 1);
    ASSERT_TRUE(app().userNotificationSettings().has_value());
    const auto& settings = *app().userNotificationSettings();
    EXPECT_EQ(settings.types, ui::UserNotificationSettings::Badge | ui::UserNotificationSettings::Sound |
                                  ui::UserNotificationSettings::Alert);
    ASSERT_EQ(settings.categories.size(), 1u);
    const auto& category = settings.categories[0];
    EXPECT_EQ(category.identifier, "INVITE_CATEGORY");
    ui::UserNotificationAction accept;
    accept.identifier = "ACCEPT_IDENTIFIER";
    accept.title = "Accept";
    accept.activationMode = ui::UserNotificationAction::ActivationMode::Foreground;
    EXPECT_EQ(category.defaultContextActions, std::vector<ui::UserNotificationAction>{accept});
    EXPECT_EQ(category.minimalContextActions, std::vector<ui::UserNotificationAction>{accept});
}

}  // namespace
