/*
 * Supplies the default body of every delegate hook, so a subclass overrides only the events it
 * needs and inherits a do-nothing answer for the rest.
 */
#include "ui/ApplicationDelegate.h"

#include "ui/Window.h"

namespace ui {

bool ApplicationDelegate::didFinishLaunching(Application&, const LaunchOptions&) { return true; }
// Both URL forms decline by default, so a URL that no subclass handles is reported as not opened.
bool ApplicationDelegate::openURL(Application&, const foundation::Url&, const std::string&,
                                  const foundation::JsonValue&) {
    return false;
}
bool ApplicationDelegate::handleOpenURL(Application&, const foundation::Url&) { return false; }
void ApplicationDelegate::willResignActive(Application&) {}
void ApplicationDelegate::didEnterBackground(Application&) {}
void ApplicationDelegate::willEnterForeground(Application&) {}
void ApplicationDelegate::didBecomeActive(Application&) {}
void ApplicationDelegate::willTerminate(Application&) {}
void ApplicationDelegate::didReceiveMemoryWarning(Application&) {}
void ApplicationDelegate::didRegisterForRemoteNotifications(Application&, const std::vector<uint8_t>&) {}
void ApplicationDelegate::didFailToRegisterForRemoteNotifications(Application&, const std::string&) {}
void ApplicationDelegate::didReceiveRemoteNotification(Application&, const foundation::JsonValue&) {}
// Without an override there is no window, and callers get null.
std::shared_ptr<Window> ApplicationDelegate::window() const { return nullptr; }

}  // namespace ui
