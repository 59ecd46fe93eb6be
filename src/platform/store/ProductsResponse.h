#pragma once

#include <string>
#include <vector>

#include "store/Product.h"

namespace store {

// A products request's answer: the products the store knows, in the store's own order, and
// the requested identifiers it does not know (sorted).
struct ProductsResponse {
    std::vector<Product> products;
    std::vector<std::string> invalidProductIdentifiers;
};

}  // namespace store
