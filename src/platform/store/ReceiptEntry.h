#pragma once

#include <cstdint>
#include <string>

namespace store {

// One purchase recorded in the application receipt.
struct ReceiptEntry {
    std::string transactionIdentifier;
    std::string productIdentifier;
    int quantity = 1;
    // Milliseconds since the epoch.
    std::int64_t purchaseDateMs = 0;

    bool operator==(const ReceiptEntry&) const = default;
};

}  // namespace store
