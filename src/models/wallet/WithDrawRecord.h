/*
 * Holds one withdrawal record as four optional strings; its amount is text, unlike the double
 * amount of RechargeRecord.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace wallet {

// One withdrawal record ("/confined/withdrawRecords").
struct WithDrawRecord {
    std::optional<std::string> date;
    std::optional<std::string> amount;
    std::optional<std::string> card;
    std::optional<std::string> status;

    static void describe(foundation::ModelMapper::Fields<WithDrawRecord>& f);
};

}  // namespace wallet
