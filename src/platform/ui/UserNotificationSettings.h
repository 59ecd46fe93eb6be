#pragma once

#include <vector>

#include "ui/UserNotificationCategory.h"

namespace ui {

// What the app asks to be allowed: notification types (badge, sound, alert)
// and the categories of actions it understands.
struct UserNotificationSettings {
    enum Type : unsigned { None = 0, Badge = 1 << 0, Sound = 1 << 1, Alert = 1 << 2 };

    unsigned types = None;
    std::vector<UserNotificationCategory> categories;

    bool operator==(const UserNotificationSettings&) const = default;
};

}  // namespace ui
