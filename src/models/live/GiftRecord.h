#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace live {

// One kind of gift with how many of it were received: an entry of the end-of-live summary and
// of the received-gift list of the wallet.
struct GiftRecord {
    std::optional<std::string> giftName;
    std::optional<std::string> giftUrl;  // server-relative image path
    std::optional<std::string> giftId;
    std::int64_t giftCount = 0;

    static void describe(foundation::ModelMapper::Fields<GiftRecord>& f);
};

}  // namespace live
