#pragma once

#include <string>

#include "store/Price.h"

namespace store {

// One product the store sells, as a products request answers it.
struct Product {
    std::string productIdentifier;
    std::string localizedTitle;
    Price price;
    // The locale the price is written for, with its currency ("zh_CN@currency=CNY").
    std::string priceLocale;

    bool operator==(const Product&) const = default;
};

}  // namespace store
