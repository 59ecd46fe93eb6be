#pragma once

#include <string>
#include <vector>

#include "ui/UserNotificationAction.h"

namespace ui {

// A named group of notification actions, with the actions shown in the
// default context (full alert) and in the minimal context (banner).
struct UserNotificationCategory {
    std::string identifier;
    std::vector<UserNotificationAction> defaultContextActions;
    std::vector<UserNotificationAction> minimalContextActions;

    bool operator==(const UserNotificationCategory&) const = default;
};

}  // namespace ui
