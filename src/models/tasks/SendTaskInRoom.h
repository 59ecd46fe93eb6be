#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace tasks {

// Request of a task asked of the host of the room being watched ("/confined/createTaskInroom").
struct SendTaskInRoom : api::BaseRequest {
    std::optional<std::string> roomId;
    std::optional<std::string> content;
    std::optional<std::string> rewardAmt;
    std::optional<std::string> title;

    static void describe(foundation::ModelMapper::Fields<SendTaskInRoom>& f);
};

}  // namespace tasks
