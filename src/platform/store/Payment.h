#pragma once

#include <string>

#include "store/Product.h"

namespace store {

// A request to buy a product, added to the payment queue.
struct Payment {
    std::string productIdentifier;
    int quantity = 1;

    static Payment withProduct(const Product& product) { return {product.productIdentifier, 1}; }

    bool operator==(const Payment&) const = default;
};

}  // namespace store
