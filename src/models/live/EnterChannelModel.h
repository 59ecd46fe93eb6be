#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace live {

// What a viewer sends to enter a room.
struct EnterChannelModel : api::BaseRequest {
    std::optional<std::string> roomId;
    std::optional<std::string> taskId;
    std::optional<std::string> secretNumber;  // the typed room password; unset unless one was asked for
    bool isBuyTicket = false;

    static void describe(foundation::ModelMapper::Fields<EnterChannelModel>& f);
};

}  // namespace live
