/*
 * Declares one entry of a user's charm rank; the texts start unset and the numbers at 0, and
 * CharmUser.cpp maps each member to its JSON key.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace browse {

// An entry of a user's charm rank.
struct CharmUser {
    std::optional<std::string> userId;
    std::optional<std::string> name;
    std::int64_t gender = 0;
    std::optional<std::string> avatar;
    std::int64_t levelCount = 0;
    std::int64_t rankValue = 0;
    double charm = 0;

    static void describe(foundation::ModelMapper::Fields<CharmUser>& f);
};

}  // namespace browse
