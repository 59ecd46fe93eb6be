#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonValue.h"
#include "ui/LaunchOptions.h"
#include "ui/UserNotificationSettings.h"

namespace ui {

class ApplicationDelegate;
class Window;

// The application object (one per process). It owns the delegate, keeps the
// app-wide state the screens set (icon badge, idle timer, notification
// registration) and records what leaves the app (opened URLs). The system
// events it delivers to the delegate come from run() and, in tests, from the
// deliver... and lifecycle calls.
class Application {
public:
    enum class State { Active, Inactive, Background };
    using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

    static Application& shared();

    // The entry point: makes the delegate, launches with `options`
    // (did-finish-launching, then did-become-active) and runs the main run
    // loop until it stops; then will-terminate. Returns 0.
    static int run(int argc, char** argv, const DelegateFactory& delegateFactory,
                   const LaunchOptions& options = {});
    // Launches without running the loop; returns did-finish-launching's answer.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options = {});

    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    const std::vector<std::string>& arguments() const { return arguments_; }
    State state() const { return state_; }
    // The key window.
    std::shared_ptr<Window> keyWindow() const;

    // --- lifecycle, delivered to the delegate
    void resignActive();     // will-resign-active
    void enterBackground();  // will-resign-active (when active), did-enter-background
    void enterForeground();  // will-enter-foreground, did-become-active
    void becomeActive();     // did-become-active
    void terminate();        // will-terminate
    // The delegate, then every screen of the key window's hierarchy
    // (children and presented screens included).
    void receiveMemoryWarning();

    // --- URLs
    // Another app hands a URL over (the two delegate forms). A text that is
    // not a URL is answered false without asking the delegate.
    bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = {},
                        const foundation::JsonValue& annotation = {});
    bool deliverHandleOpenURL(const std::string& url);
    // Opening a URL outside the app: recorded; false (and not recorded) when
    // it does not parse or has no scheme.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // --- app-wide state
    long applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(long n) { badge_ = n; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool on) { idleTimerDisabled_ = on; }

    // --- remote notifications
    void registerUserNotificationSettings(const UserNotificationSettings& settings) { settings_ = settings; }
    const std::optional<UserNotificationSettings>& userNotificationSettings() const { return settings_; }
    void registerForRemoteNotifications() { ++registrationRequests_; }
    int remoteNotificationRegistrationCount() const { return registrationRequests_; }
    bool isRegisteredForRemoteNotifications() const { return registered_; }
    // The system answers a registration: a token, or an error.
    void deliverDeviceToken(const std::vector<uint8_t>& token);
    void deliverRegistrationError(const std::string& error);
    void deliverRemoteNotification(const foundation::JsonValue& payload);

    // Tests: drops the delegate and every recorded value.
    void reset();

private:
    Application() = default;

    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::string> arguments_;
    State state_ = State::Inactive;
    std::vector<std::string> openedURLs_;
    long badge_ = 0;
    bool idleTimerDisabled_ = false;
    std::optional<UserNotificationSettings> settings_;
    int registrationRequests_ = 0;
    bool registered_ = false;
};

}  // namespace ui
