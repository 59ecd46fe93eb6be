#pragma once

#include <string>

namespace ui {

// A button of a remote notification: identifier, title, whether choosing it
// brings the app to the foreground, whether it is destructive, and whether it
// needs the device unlocked.
struct UserNotificationAction {
    enum class ActivationMode { Foreground, Background };

    std::string identifier;
    std::string title;
    ActivationMode activationMode = ActivationMode::Background;
    bool destructive = false;
    bool authenticationRequired = false;

    bool operator==(const UserNotificationAction&) const = default;
};

}  // namespace ui
