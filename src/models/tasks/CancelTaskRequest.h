#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace tasks {

// Request of "/confined/wantAndCancelTask": isWant true marks the want order as wanted by the
// user, false withdraws that mark.
struct CancelTaskRequest : api::BaseRequest {
    std::optional<std::string> taskId;
    bool isWant = false;

    static void describe(foundation::ModelMapper::Fields<CancelTaskRequest>& f);
};

}  // namespace tasks
