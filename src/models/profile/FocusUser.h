#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/shell/LevelInfo.h"

namespace profile {

// A user in one of the follow lists (followed users, fans, the room's friends, the host chooser).
struct FocusUser {
    std::optional<std::string> userId;
    std::optional<std::string> avatar;
    std::optional<std::string> coverUrl;
    std::optional<std::string> viewerCount;
    std::optional<std::string> name;
    std::optional<std::string> signLine;
    std::int64_t gender = 0;
    std::optional<shell::LevelInfo> levelInfo;
    std::int64_t focusStatus = 0;
    std::optional<std::string> live;
    std::optional<std::string> location;
    std::int64_t level = 0;
    bool isFollowed = false;
    bool canSelect = false;

    static void describe(foundation::ModelMapper::Fields<FocusUser>& f);
};

}  // namespace profile
