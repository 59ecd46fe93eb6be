/*
 * Holds the fixed product data the recharge screens share, plus the price sort and price text they
 * apply to whatever the store returns. The identifier set is a function-local static, built on
 * first call and returned by reference after that.
 */
#include "wallet/RechargeProducts.h"

#include <algorithm>

namespace wallet {

const std::set<std::string>& RechargeProducts::identifiers() {
    static const std::set<std::string> ids = {"QVP_61", "QVP_600", "QVP_980", "QVP_1680", "QVP_6480"};
    return ids;
}

// Any identifier not matched here, including "QVP_61", "QVP_600" or an empty one, gets no bonus
// text.
std::optional<std::string> RechargeProducts::bonusText(std::string_view productIdentifier) {
    if (productIdentifier == "QVP_980") return "赠送10Q码";
    if (productIdentifier == "QVP_1680") return "赠送20Q码";
    if (productIdentifier == "QVP_6480") return "赠送100Q码";
    return std::nullopt;
}

// Sorts the by-value copy in place and returns it, so the caller's vector keeps its own order.
std::vector<store::Product> RechargeProducts::sortedByPrice(std::vector<store::Product> products) {
    std::stable_sort(products.begin(), products.end(),
                     [](const store::Product& a, const store::Product& b) { return a.price < b.price; });
    return products;
}

std::string RechargeProducts::priceText(const store::Product& product) { return product.price.text(); }

}  // namespace wallet
