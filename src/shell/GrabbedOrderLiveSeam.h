#pragma once

#include <optional>
#include <string>

#include "shell/ScreenSeam.h"

namespace tasks {
struct TaskInfo;
}

namespace shell {

// The host's broadcast screen on the task route: a grabbed want order with the grab reply's
// push address, room, channel and group; the live room fills it.
struct GrabbedOrderLiveSeam
    : ScreenSeam<GrabbedOrderLiveSeam, const tasks::TaskInfo&, const std::optional<std::string>&,
                 const std::optional<std::string>&, const std::optional<std::string>&,
                 const std::optional<std::string>&> {
    static constexpr const char* kScreen = "HostLiveViewController";
};

}  // namespace shell
