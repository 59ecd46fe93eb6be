#pragma once

#include <optional>
#include <string>

#include "foundation/JsonValue.h"

namespace ui {

// What the application was launched with: a remote-notification payload when
// the user opened it from a notification, a URL when another app opened it.
struct LaunchOptions {
    std::optional<foundation::JsonValue> remoteNotification;
    std::optional<std::string> url;
    std::optional<std::string> sourceApplication;
};

}  // namespace ui
