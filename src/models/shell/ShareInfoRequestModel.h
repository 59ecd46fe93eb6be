#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of the content to share from "/open/generalContent": the kind of content (1 room,
// 2 task, 3 invitation), the task of a task share and the signed-in user.
struct ShareInfoRequestModel : api::BaseRequest {
    std::optional<std::string> taskId;
    std::int64_t gcType = 0;
    std::optional<std::string> userid;

    static void describe(foundation::ModelMapper::Fields<ShareInfoRequestModel>& f) {
        f.field("taskId", &ShareInfoRequestModel::taskId);
        f.field("gcType", &ShareInfoRequestModel::gcType);
        f.field("userid", &ShareInfoRequestModel::userid);
    }
};

}  // namespace shell
