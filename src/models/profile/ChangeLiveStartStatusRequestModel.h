#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace profile {

// Request to switch the live-start reminder for a host ("/confined/changeLiveStartStatus").
struct ChangeLiveStartStatusRequestModel : api::BaseRequest {
    std::optional<std::string> targetUserId;
    std::int64_t status = 0;

    static void describe(foundation::ModelMapper::Fields<ChangeLiveStartStatusRequestModel>& f);
};

}  // namespace profile
