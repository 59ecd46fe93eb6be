#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace browse {

// An entry of the four rank lists; each list fills its own value beside rankValue.
struct RichRankInfo {
    std::optional<std::string> name;
    std::optional<std::string> userId;
    std::optional<std::string> avatar;
    std::optional<std::string> gender;
    std::int64_t useMoneyValue = 0;
    std::int64_t rankValue = 0;
    bool isFollowed = false;
    std::int64_t charmValue = 0;
    std::int64_t followerCnt = 0;
    std::int64_t popularityValue = 0;

    static void describe(foundation::ModelMapper::Fields<RichRankInfo>& f);
};

}  // namespace browse
