#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace browse {

// A host as the host search and the followed-living list show it.
struct HostInfo {
    std::optional<std::string> name;
    std::optional<std::string> avatar;
    std::optional<std::string> userId;
    std::optional<std::string> title;
    std::optional<std::string> coverUrl;
    std::optional<std::string> roomId;
    std::optional<std::string> location;
    bool living = false;
    bool secret = false;  // the room has a password
    std::int64_t viewerCount = 0;

    static void describe(foundation::ModelMapper::Fields<HostInfo>& f);
};

}  // namespace browse
