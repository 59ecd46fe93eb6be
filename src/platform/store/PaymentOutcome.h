#pragma once

#include "store/StoreError.h"

namespace store {

// What the person (or, in tests, the store's controls) decides about a payment that waits for
// confirmation.
struct PaymentOutcome {
    enum class Kind {
        Confirm,   // purchased
        Cancel,    // failed, PaymentCancelled
        Fail,      // failed with `error`
        AskToBuy,  // deferred until approved or declined
    };
    Kind kind = Kind::Confirm;
    StoreError error = StoreError::make(StoreErrorCode::Unknown);

    static PaymentOutcome confirm() { return {Kind::Confirm}; }
    static PaymentOutcome cancel() { return {Kind::Cancel}; }
    static PaymentOutcome fail(StoreError error) { return {Kind::Fail, std::move(error)}; }
    static PaymentOutcome askToBuy() { return {Kind::AskToBuy}; }
};

}  // namespace store
