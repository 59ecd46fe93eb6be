/*
 * Exercises the window and application layer: a window's root controller and what it presents, the
 * walk that finds the controller on screen, lazy view loading with a live-instance count, and the
 * Application singleton that forwards lifecycle, URL and notification events to a delegate. Each
 * test runs on the ControllerTest fixture, whose probe controllers log "name.event" strings into
 * events() and whose loop() and runUntilIdle() drive deferred work. TransitionDriver::finishAll
 * completes pending presentation transitions, so the assertions after it see settled state.
 */
#include <gtest/gtest.h>

#include "support/ControllerTest.h"
#include "support/TransitionDriver.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

using namespace ui;
using qvtest::TransitionDriver;

namespace {
class WindowTest : public ControllerTest {};

// Parses object text into a fresh JsonValue's mutable storage; used for launch options and push
// payloads, all written as well-formed literals.
foundation::JsonValue jsonObject(std::string_view text) {
    foundation::JsonValue v;
    foundation::parseJsonObject(text, v.mutableJson());
    return v;
}
}  // namespace

// The replacement runs inside a posted task, so the liveness check in that same task sees the old
// hierarchy before the turn ends; the weak pointers then show it is released only once
// runUntilIdle has drained the turn.
TEST_F(WindowTest, ReplacingTheRootReleasesTheOldHierarchyWithItsPresentationsAtTheEndOfTheTurn) {
    const int baseline = ViewController::liveCount();
    std::weak_ptr<ViewController> weakRoot, weakChild, weakPresented;
    {
        // Within this scope the test holds the only local strong references; once it closes, only
        // the window and the presentation keep the three controllers alive.
        auto child = probe("child");
        auto nav = NavigationController::make(child);
        auto presented = probe("presented");
        appWindow()->setRootViewController(nav);
        nav->presentViewController(presented, false);
        TransitionDriver::finishAll();
        weakRoot = nav;
        weakChild = child;
        weakPresented = presented;
    }
    // Three above the baseline: the navigation controller, its child and the presented probe.
    EXPECT_EQ(ViewController::liveCount(), baseline + 3);
    // Cleared so that the comparison below holds only the events caused by the replacement.
    events().clear();
    bool aliveAfterReplace = false;
    loop().post([&] {
        appWindow()->setRootViewController(probe("next"));
        aliveAfterReplace = !weakRoot.expired() && !weakPresented.expired();
    });
    runUntilIdle();
    EXPECT_TRUE(aliveAfterReplace);
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_TRUE(weakChild.expired());
    EXPECT_TRUE(weakPresented.expired());
    // One above the baseline: of the controllers made here, only the new root "next" remains.
    EXPECT_EQ(ViewController::liveCount(), baseline + 1);
    // The presented screen disappears before the new root loads and appears; the covered child
    // logs no disappearance of its own.
    EXPECT_EQ(events(), (std::vector<std::string>{"presented.willDisappear", "presented.didDisappear",
                                                  "next.load", "next.willAppear", "next.didAppear"}));
    // Only the new root's view is left in the window.
    ASSERT_EQ(appWindow()->subviews().size(), 1u);
    EXPECT_EQ(appWindow()->subviews()[0], appWindow()->rootViewController()->view());
}

// Window::make gives a hidden window. Setting its root loads the root's view at once, but
// appearance waits for makeKeyAndVisible, which also takes key status away from the fixture's app
// window.
TEST_F(WindowTest, RootAppearsWhenTheWindowBecomesKeyAndVisible) {
    auto w = Window::make();
    auto r = probe("r");
    w->setRootViewController(r);
    EXPECT_EQ(events(), (std::vector<std::string>{"r.load"}));
    EXPECT_TRUE(w->isHidden());
    w->makeKeyAndVisible();
    EXPECT_EQ(events(), (std::vector<std::string>{"r.load", "r.willAppear", "r.didAppear"}));
    EXPECT_EQ(Window::keyWindow(), w);
    EXPECT_TRUE(w->isKeyWindow());
    EXPECT_FALSE(appWindow()->isKeyWindow());
    // The root's view is sized to the window's bounds, and the root's responder chain continues to
    // the window.
    EXPECT_EQ(r->view()->frame(), w->bounds());
    EXPECT_EQ(r->nextResponder(), w);
}

// visibleViewController walks down from the root and repeats until no step applies: a presented
// controller comes first, then the top of a navigation stack, then a tab controller's selected
// child.
TEST_F(WindowTest, VisibleScreenWalkFollowsPresentationsFirstThenStacksAndTabs) {
    auto home = probe("home");
    auto detail = probe("detail");
    auto nav = NavigationController::make(home);
    auto other = probe("other");
    auto tab = TabBarController::make();
    tab->setViewControllers({nav, other});
    appWindow()->setRootViewController(tab);
    EXPECT_EQ(appWindow()->visibleViewController(), home);
    nav->pushViewController(detail, false);
    EXPECT_EQ(appWindow()->visibleViewController(), detail);
    tab->setSelectedIndex(1);
    EXPECT_EQ(appWindow()->visibleViewController(), other);
    tab->setSelectedIndex(0);

    // A sign-in screen in its own stack, presented from a screen inside the tabs: the tab
    // container hosts it, and it covers the selected tab's stack.
    auto signIn = probe("signIn");
    auto modalStack = NavigationController::make(signIn);
    detail->presentViewController(modalStack, false);
    TransitionDriver::finishAll();
    // The presentation attaches to the tab controller rather than to detail, so it covers the
    // whole tab container.
    ASSERT_EQ(modalStack->presentingViewController(), tab);
    EXPECT_EQ(appWindow()->visibleViewController(), signIn);
    // A walk that starts at nav does not see the presentation held by tab, so it stops at the top
    // of the stack.
    EXPECT_EQ(Window::visibleViewControllerFrom(nav), detail) << "a walk from inside the tabs";
    // What the covering screen presents in turn is on top of it.
    auto sheet = probe("sheet");
    signIn->presentViewController(sheet, false);
    TransitionDriver::finishAll();
    EXPECT_EQ(appWindow()->visibleViewController(), sheet);
    // Dismissed: the tab's own top screen again.
    tab->dismissViewController(false);
    TransitionDriver::finishAll();
    EXPECT_EQ(appWindow()->visibleViewController(), detail);

    // A plain root continues with what it presents.
    auto plain = probe("plain");
    appWindow()->setRootViewController(plain);
    auto modal = probe("modal");
    plain->presentViewController(modal, false);
    TransitionDriver::finishAll();
    EXPECT_EQ(appWindow()->visibleViewController(), modal);
}

// Setting the title and reading navigationItem do not load the view. The first view() call loads
// it once, and later calls return the same view without a second load.
TEST_F(WindowTest, ControllersLoadLazilyAndCountWhileAlive) {
    const int baseline = ViewController::liveCount();
    {
        auto never = probe("never");
        EXPECT_EQ(ViewController::liveCount(), baseline + 1);
        EXPECT_FALSE(never->isViewLoaded());
        never->setTitle("T");
        never->navigationItem();
        EXPECT_EQ(never->loadCount(), 0);
        auto& v = never->view();
        EXPECT_EQ(never->view(), v);
        EXPECT_EQ(never->loadCount(), 1);
        // The loaded view's owner() points back to the controller that loaded it.
        EXPECT_EQ(v->owner(), never);
    }
    // Leaving the scope drops the only reference, so the count returns to the baseline.
    EXPECT_EQ(ViewController::liveCount(), baseline);
}

namespace {
// Delegate that logs each callback as a string in calls, so one vector comparison checks both
// which events arrived and their order. openURL answers false only for the host "safepay", and
// entering the background sets the badge to 3 so the test can see the delegate acting on the
// application.
class AppDelegateLog : public ApplicationDelegate {
public:
    bool didFinishLaunching(Application&, const LaunchOptions& options) override {
        calls.push_back("launch");
        payload = options.remoteNotification;
        return true;
    }
    bool openURL(Application&, const foundation::Url& url, const std::string& source,
                 const foundation::JsonValue&) override {
        calls.push_back("open:" + url.host() + ":" + source);
        return url.host() != "safepay";
    }
    bool handleOpenURL(Application&, const foundation::Url& url) override {
        calls.push_back("handle:" + url.scheme());
        return true;
    }
    void willResignActive(Application&) override { calls.push_back("resign"); }
    void didEnterBackground(Application& app) override {
        calls.push_back("background");
        app.setApplicationIconBadgeNumber(3);
    }
    void willEnterForeground(Application&) override { calls.push_back("foreground"); }
    void didBecomeActive(Application&) override { calls.push_back("active"); }
    void willTerminate(Application&) override { calls.push_back("terminate"); }
    void didReceiveMemoryWarning(Application&) override { calls.push_back("memory"); }
    void didRegisterForRemoteNotifications(Application&, const std::vector<uint8_t>& token) override {
        calls.push_back("token:" + std::to_string(token.size()));
    }
    void didFailToRegisterForRemoteNotifications(Application&, const std::string& e) override {
        calls.push_back("fail:" + e);
    }
    void didReceiveRemoteNotification(Application&, const foundation::JsonValue& p) override {
        calls.push_back("push:" + p.toText());
    }
    std::vector<std::string> calls;
    std::optional<foundation::JsonValue> payload;
};
}  // namespace

// Application::shared is one process-wide instance. launch logs "launch" and then "active", and
// afterwards the state reads Active.
TEST_F(WindowTest, ApplicationDeliversLifecycleUrlsAndNotificationsToItsDelegate) {
    auto& app = Application::shared();
    auto delegate = std::make_shared<AppDelegateLog>();
    LaunchOptions options;
    options.remoteNotification = jsonObject(R"({"pType":"1"})");
    EXPECT_TRUE(app.launch(delegate, options));
    ASSERT_TRUE(delegate->payload.has_value());
    EXPECT_EQ(delegate->payload->text("pType"), "1");
    EXPECT_EQ(app.state(), Application::State::Active);
    // Going to the background passes through "resign" and then "background"; coming back to the
    // foreground logs "foreground" and then "active" again.
    app.enterBackground();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    app.enterForeground();
    // The log entry "open:pay:com.other" shows that the host of a custom-scheme URL is the part
    // after "//". The return value is the delegate's answer, which is false for "safepay".
    EXPECT_TRUE(app.deliverOpenURL("wx123://pay?x=1", "com.other"));
    EXPECT_FALSE(app.deliverOpenURL("qv://safepay/done", "com.other"));
    EXPECT_TRUE(app.deliverHandleOpenURL("wx123://oauth"));
    // A string that does not parse as a URL returns false and never reaches the delegate, so the
    // log holds only one "handle:" entry.
    EXPECT_FALSE(app.deliverHandleOpenURL("not a url"));
    // A four-byte token is logged as "token:4" and leaves the application reporting that it is
    // registered.
    app.deliverDeviceToken({1, 2, 3, 4});
    app.deliverRegistrationError("denied");
    app.deliverRemoteNotification(jsonObject(R"({"a":1})"));
    app.terminate();
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"launch", "active", "resign", "background", "foreground", "active",
                                        "open:pay:com.other", "open:safepay:com.other", "handle:wx123", "token:4",
                                        "fail:denied", "push:{\"a\":1}", "terminate"}));
    EXPECT_TRUE(app.isRegisteredForRemoteNotifications());
}

// Requests the app sends outward are kept so they can be read back. openURL accepts and records a
// non-empty URL; an empty string is refused and not recorded.
TEST_F(WindowTest, ApplicationRecordsWhatTheAppAsksOfTheSystem) {
    auto& app = Application::shared();
    EXPECT_TRUE(app.openURL("tel://10086"));
    EXPECT_FALSE(app.openURL(""));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"tel://10086"}));
    app.setIdleTimerDisabled(true);
    EXPECT_TRUE(app.isIdleTimerDisabled());

    UserNotificationAction accept{"ACCEPT_IDENTIFIER", "Accept", UserNotificationAction::ActivationMode::Foreground,
                                  false, false};
    // The accept action fills both action lists of the category, so the minimal-context list read
    // below holds it.
    UserNotificationCategory invite{"INVITE_CATEGORY", {accept}, {accept}};
    // The alert, badge and sound flags are OR-ed into one mask, with the invite category attached.
    UserNotificationSettings settings{UserNotificationSettings::Badge | UserNotificationSettings::Sound |
                                          UserNotificationSettings::Alert,
                                      {invite}};
    app.registerUserNotificationSettings(settings);
    app.registerForRemoteNotifications();
    ASSERT_TRUE(app.userNotificationSettings().has_value());
    EXPECT_EQ(*app.userNotificationSettings(), settings);
    EXPECT_EQ(app.userNotificationSettings()->categories[0].minimalContextActions[0].title, "Accept");
    EXPECT_EQ(app.remoteNotificationRegistrationCount(), 1);
}

// A memory warning reaches the delegate and each controller in the key window; the stack's child
// and the modal presented over it each see exactly one.
TEST_F(WindowTest, MemoryWarningReachesTheDelegateAndEveryScreenOfTheKeyWindow) {
    auto delegate = std::make_shared<AppDelegateLog>();
    Application::shared().launch(delegate);
    auto inner = probe("inner");
    auto nav = NavigationController::make(inner);
    auto modal = probe("modal");
    appWindow()->setRootViewController(nav);
    nav->presentViewController(modal, false);
    TransitionDriver::finishAll();
    Application::shared().receiveMemoryWarning();
    EXPECT_EQ(delegate->calls.back(), "memory");
    EXPECT_EQ(inner->memoryWarnings(), 1);
    EXPECT_EQ(modal->memoryWarnings(), 1);
}
