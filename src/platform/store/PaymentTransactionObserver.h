#pragma once

#include <vector>

#include "store/PaymentTransaction.h"

namespace store {

class PaymentQueue;

// Hears every update of the payment queue it is added to (held weakly by the queue).
class PaymentTransactionObserver {
public:
    virtual ~PaymentTransactionObserver() = default;

    // Called on the main loop, never inside the call that caused the update.
    virtual void paymentQueueUpdatedTransactions(
        PaymentQueue& queue, const std::vector<PaymentTransaction>& transactions) = 0;
};

}  // namespace store
