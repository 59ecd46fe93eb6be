#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "api/BaseRequest.h"
#include "foundation/ModelMapper.h"

namespace browse {

// The request of one page of a channel's rooms. It carries its page itself ("p", set by the
// caller, from 1) and always sends the page size 20.
struct ChannelLiveRequesModel : api::BaseRequest {
    static constexpr std::int64_t kPageSize = 20;

    ChannelLiveRequesModel() = default;
    ChannelLiveRequesModel(std::optional<std::string> channelId, std::int64_t sortType)
        : channelId(std::move(channelId)), sortWay(sortType) {}

    std::optional<std::string> channelId;
    std::int64_t sortWay = 0;  // 1 or 2
    std::int64_t p = 0;        // the page, from 1

    // The page size; always 20.
    std::int64_t size() const { return kPageSize; }

    static void describe(foundation::ModelMapper::Fields<ChannelLiveRequesModel>& f);

private:
    // What the request sends as "size"; nothing changes it.
    std::int64_t size_ = kPageSize;
};

}  // namespace browse
