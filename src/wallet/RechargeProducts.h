#pragma once

// RechargeProducts: the five store products of the prepaid balance and what the recharge front
// ends show of them: the identifiers asked for as one set, the order they are shown in and the
// bonus texts of the three larger ones.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/Product.h"

namespace wallet {

class RechargeProducts {
public:
    RechargeProducts() = delete;

    // "QVP_61", "QVP_600", "QVP_980", "QVP_1680", "QVP_6480".
    static const std::set<std::string>& identifiers();
    // "赠送10Q码" (QVP_980), "赠送20Q码" (QVP_1680), "赠送100Q码" (QVP_6480); none for the others.
    static std::optional<std::string> bonusText(std::string_view productIdentifier);
    // By price, cheapest first; equal prices keep the store's order.
    static std::vector<store::Product> sortedByPrice(std::vector<store::Product> products);
    // The price as the rows and tiles show it: "6", "6.5".
    static std::string priceText(const store::Product& product);
};

}  // namespace wallet
