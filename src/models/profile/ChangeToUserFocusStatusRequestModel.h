#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace profile {

// Request to follow or unfollow a user ("/confined/editFollowingStatus").
struct ChangeToUserFocusStatusRequestModel : api::BaseRequest {
    std::optional<std::string> targetId;
    std::int64_t action = 0;

    static void describe(foundation::ModelMapper::Fields<ChangeToUserFocusStatusRequestModel>& f);
};

}  // namespace profile
