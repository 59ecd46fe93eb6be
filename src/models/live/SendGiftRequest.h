#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace live {

// One gift (or a combo of it) sent in a room.
struct SendGiftRequest : api::BaseRequest {
    std::optional<std::string> roomId;
    std::optional<std::string> giftId;
    std::optional<std::string> groupId;
    std::int64_t count = 0;
    std::int64_t conHit = 0;  // combo count

    static void describe(foundation::ModelMapper::Fields<SendGiftRequest>& f);
};

}  // namespace live
