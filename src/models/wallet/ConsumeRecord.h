/*
 * Holds one spending record. amt is a double and typeId an integer, both starting at 0, while
 * giftCount, unlike amt, is kept as optional text.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace wallet {

// One spending record ("/confined/getMyConsumeRecord").
struct ConsumeRecord {
    std::optional<std::string> dateStr;
    double amt = 0;
    std::int64_t typeId = 0;
    std::optional<std::string> typeName;
    std::optional<std::string> giftUrl;
    std::optional<std::string> giftCount;

    static void describe(foundation::ModelMapper::Fields<ConsumeRecord>& f);
};

}  // namespace wallet
