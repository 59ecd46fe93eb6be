#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace live {

// An entry of the gift catalogue. The server names its id "id"; "giftId" is read too.
struct ProductGift {
    std::optional<std::string> name;
    std::optional<std::string> iconUrl;  // full image address
    std::optional<std::string> amt;  // price
    std::optional<std::string> giftId;

    static void describe(foundation::ModelMapper::Fields<ProductGift>& f);
};

}  // namespace live
