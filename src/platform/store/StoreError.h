#pragma once

#include <string>

namespace store {

// Why the store turned down a products request or a payment. The numbers are stored in the
// transaction file, so they never change meaning.
enum class StoreErrorCode : int {
    Unknown = 0,
    RequestFailed = 1,        // the store could not be reached for products
    PaymentCancelled = 2,     // the person cancelled the confirm sheet
    PaymentInvalid = 3,       // a payment the store cannot take (quantity below 1)
    ProductNotAvailable = 4,  // the payment names a product the store does not sell
    PaymentDeclined = 5,      // an ask-to-buy request was declined
    PaymentInterrupted = 6,   // the app ended while the confirm sheet was up
    StorageFailed = 7,        // the store could not write the receipt or the transaction file
};

struct StoreError {
    StoreErrorCode code = StoreErrorCode::Unknown;
    std::string text;

    // The error with the store's own text for the code.
    static StoreError make(StoreErrorCode code);
    static std::string standardText(StoreErrorCode code);

    bool operator==(const StoreError&) const = default;
};

}  // namespace store
