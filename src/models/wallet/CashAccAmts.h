/*
 * Holds the three cash account figures, today's amount, the total and totalFoz, each as optional
 * text rather than a number.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace wallet {

// The cash account figures ("/confined/getCashAccAmts").
struct CashAccAmts {
    std::optional<std::string> todayAmt;
    std::optional<std::string> totalAmt;
    std::optional<std::string> totalFoz;

    static void describe(foundation::ModelMapper::Fields<CashAccAmts>& f);
};

}  // namespace wallet
