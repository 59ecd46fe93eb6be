#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace live {

// A gift received in the room, with its sender.
struct GiftInRoomRecord {
    std::optional<std::string> name;  // the sender's name
    std::optional<std::string> userId;  // the sender
    std::optional<std::string> giftName;
    std::optional<std::string> avatar;
    std::optional<std::string> iconUrl;  // full image address
    std::optional<std::string> giftId;
    std::optional<std::string> sendDate;
    std::int64_t count = 0;

    static void describe(foundation::ModelMapper::Fields<GiftInRoomRecord>& f);
};

}  // namespace live
