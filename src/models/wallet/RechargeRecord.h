/*
 * Holds one recharge record; amount is a double starting at 0, whereas WithDrawRecord keeps its
 * amount as text.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace wallet {

// One recharge record ("/confined/chargeDetail").
struct RechargeRecord {
    std::optional<std::string> date;
    double amount = 0;
    std::optional<std::string> typeName;

    static void describe(foundation::ModelMapper::Fields<RechargeRecord>& f);
};

}  // namespace wallet
