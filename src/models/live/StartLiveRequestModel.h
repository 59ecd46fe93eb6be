#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"
#include "models/shell/TagModel.h"

namespace live {

// What a host sends to go live.
struct StartLiveRequestModel : api::BaseRequest {
    std::optional<std::string> channelId;
    std::optional<std::string> channelName;
    std::optional<std::string> title;
    std::optional<std::string> ann;  // announcement
    double ticketPrice = 0;
    std::optional<std::string> taskId;
    bool secret = false;  // the room asks for a password
    bool isTrySee = false;  // viewers may watch a trial before paying
    bool isAgreeProtocol = false;
    double minRewardAmt = 0;
    std::optional<std::string> secretNumber;  // the room password; never logged
    std::optional<std::vector<shell::TagModel>> tags;  // the chosen tags; left out when unset
    std::optional<std::string> source;
    std::optional<std::string> outputRate;

    static void describe(foundation::ModelMapper::Fields<StartLiveRequestModel>& f);
};

}  // namespace live
