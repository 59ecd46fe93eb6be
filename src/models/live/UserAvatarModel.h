#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace live {

// A viewer of the room.
struct UserAvatarModel {
    std::optional<std::string> avatar;
    std::optional<std::string> userId;

    static void describe(foundation::ModelMapper::Fields<UserAvatarModel>& f);
};

}  // namespace live
