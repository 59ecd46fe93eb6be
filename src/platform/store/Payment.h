#pragma once

#include <optional>
#include <string>

#include "store/Product.h"

namespace store {

// A request to buy a product, added to the payment queue.
struct Payment {
    std::string productIdentifier;
    int quantity = 1;
    // The app's own name for the account that pays (its user id): the store keeps it with the
    // transaction, also across restarts, so a purchase left unfinished can still be credited to
    // the one who paid. None when the app gave none (and in files written before it was kept).
    std::optional<std::string> applicationUsername;

    static Payment withProduct(const Product& product) { return {product.productIdentifier, 1, std::nullopt}; }

    bool operator==(const Payment&) const = default;
};

}  // namespace store
