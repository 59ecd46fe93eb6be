#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace live {

// A live room as the room lists and the room entry know it.
struct LiveInfo {
    std::optional<std::string> name;  // the host's name
    std::optional<std::string> avatar;
    std::optional<std::string> userId;  // the host
    std::int64_t viewerCount = 0;
    std::optional<std::string> coverUrl;
    std::optional<std::string> roomId;
    std::optional<std::string> groupId;  // the room's IM group
    std::optional<std::string> rtmpPullAddr;
    std::optional<std::string> taskId;
    bool secret = false;  // the room has a password
    std::optional<std::string> ticketPrice;

    static void describe(foundation::ModelMapper::Fields<LiveInfo>& f);
};

}  // namespace live
