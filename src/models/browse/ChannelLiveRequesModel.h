#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "foundation/ModelMapper.h"
#include "models/api/PagedRequest.h"

namespace browse {

// The request of one page of a channel's rooms (page and size from api::PagedRequest).
struct ChannelLiveRequesModel : api::PagedRequest {
    ChannelLiveRequesModel() = default;
    ChannelLiveRequesModel(std::optional<std::string> channelId, std::int64_t sortType)
        : channelId(std::move(channelId)), sortWay(sortType) {}

    std::optional<std::string> channelId;
    std::int64_t sortWay = 0;  // 1 or 2

    static void describe(foundation::ModelMapper::Fields<ChannelLiveRequesModel>& f);
};

}  // namespace browse
