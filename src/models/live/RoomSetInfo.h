#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace live {

// A room's paid and private settings; sent to save them and read back from the server.
struct RoomSetInfo : api::BaseRequest {
    double ticketPrice = 0;
    double minRewardAmt = 0;  // the reward threshold
    bool isTrySee = false;
    bool isAcceptTask = false;
    bool isShowDialog = false;
    bool secret = false;  // the room asks for a password
    std::optional<std::string> secretNumber;  // the room password; never logged
    std::optional<std::string> roomId;

    static void describe(foundation::ModelMapper::Fields<RoomSetInfo>& f);
};

}  // namespace live
