#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api/BaseRequest.h"
#include "foundation/ModelMapper.h"

namespace tasks {

// Request of the task hall list ("/open/getWantTaskList"): the channel and the hall's filter and
// sort choices. The page keys are added by the operation.
struct TaskHallListRequestModel : api::BaseRequest {
    std::optional<std::string> channelId;
    std::int64_t pfma = 0;
    std::int64_t phot = 0;
    std::int64_t pnew = 0;
    std::int64_t pticket = 0;

    static void describe(foundation::ModelMapper::Fields<TaskHallListRequestModel>& f);
};

}  // namespace tasks
