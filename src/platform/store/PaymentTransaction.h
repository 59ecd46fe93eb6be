#pragma once

#include <optional>
#include <string>

#include "store/Payment.h"
#include "store/StoreError.h"

namespace store {

// The store's numbers for a transaction's state.
enum class TransactionState : int {
    Purchasing = 0,  // waiting for the person (the confirm sheet)
    Purchased = 1,
    Failed = 2,      // with an error
    Restored = 3,
    Deferred = 4,    // ask-to-buy: waiting for approval
};

// One payment's transaction as an update reported it: a copy of its state at that moment.
struct PaymentTransaction {
    // Unique for good (not a counter that restarts with the app).
    std::string transactionIdentifier;
    Payment payment;
    TransactionState state = TransactionState::Purchasing;
    // Wall-clock seconds since the epoch when the transaction reached this state (for a
    // purchased one: the purchase date in the receipt).
    double transactionDate = 0;
    // Failed transactions only.
    std::optional<StoreError> error;
    // Restored transactions only: the purchase they restore, when the receipt has one.
    std::optional<std::string> originalTransactionIdentifier;

    bool operator==(const PaymentTransaction&) const = default;
};

}  // namespace store
