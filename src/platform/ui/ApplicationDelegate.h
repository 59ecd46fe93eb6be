#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/JsonValue.h"
#include "foundation/Url.h"
#include "ui/LaunchOptions.h"

namespace ui {

class Application;
class Window;

// The application's delegate: hears launch, URLs handed over by other apps,
// the lifecycle, memory warnings and remote notifications. Every method has
// a default that does nothing (URL handlers answer false, launching true).
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunching(Application& app, const LaunchOptions& options);
    // The two URL forms: with the source application and an annotation, and bare.
    virtual bool openURL(Application& app, const foundation::Url& url, const std::string& sourceApplication,
                         const foundation::JsonValue& annotation);
    virtual bool handleOpenURL(Application& app, const foundation::Url& url);

    virtual void willResignActive(Application& app);
    virtual void didEnterBackground(Application& app);
    virtual void willEnterForeground(Application& app);
    virtual void didBecomeActive(Application& app);
    virtual void willTerminate(Application& app);
    virtual void didReceiveMemoryWarning(Application& app);

    virtual void didRegisterForRemoteNotifications(Application& app, const std::vector<uint8_t>& deviceToken);
    virtual void didFailToRegisterForRemoteNotifications(Application& app, const std::string& error);
    virtual void didReceiveRemoteNotification(Application& app, const foundation::JsonValue& payload);

    // The delegate's window, when it keeps one.
    virtual std::shared_ptr<Window> window() const;
};

}  // namespace ui
