#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace browse {

// A channel: an element of the channel list, and what picks the rooms of a channel.
struct ChannelRequestModel : api::BaseRequest {
    std::optional<std::string> channelName;
    std::optional<std::string> channelIconUrl;
    std::optional<std::string> channelId;

    static void describe(foundation::ModelMapper::Fields<ChannelRequestModel>& f);
};

}  // namespace browse
