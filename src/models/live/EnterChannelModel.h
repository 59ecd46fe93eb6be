#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace live {

struct LiveInfo;

// What a viewer sends to enter a room.
struct EnterChannelModel : api::BaseRequest {
    std::optional<std::string> roomId;
    std::optional<std::string> taskId;
    std::optional<std::string> secretNumber;  // the typed room password; unset unless one was asked for
    bool isBuyTicket = false;

    // The request a room is entered with when none is given: its roomId and taskId.
    static EnterChannelModel forRoom(const LiveInfo& room);

    static void describe(foundation::ModelMapper::Fields<EnterChannelModel>& f);
};

}  // namespace live
