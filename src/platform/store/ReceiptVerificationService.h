#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// The store's receipt verification service as a plain handler: a request body in, an HTTP
// reply out. Whatever serves HTTP mounts it (the tests' fixture server, the fixture process
// of the runnable app) on the path of the setting "iap.verifyUrl" ("/verifyReceipt").
//
// The body is {"receipt-data" : "<Base64 of the receipt file>"}. The answer is a JSON object:
//   {"status": 0, "receipt": {"bundle_id": "...", "in_app": [{"product_id", "transaction_id",
//    "quantity", "purchase_date", "purchase_date_ms"}, ...]}}   (entries newest first)
// for an authentic receipt of the served bundle, else {"status": <one of Status>} only.
//
// Handlers run on the server's threads: handle() and the controls are thread-safe.
class ReceiptVerificationService {
public:
    enum Status : int {
        kValid = 0,
        kMalformedRequest = 1,    // not a JSON object with a "receipt-data" text
        kMalformedReceiptData = 2,  // empty, or not Base64
        kUnreadableReceipt = 3,   // not a receipt of a known version
        kNotAuthentic = 4,        // not signed with the store's key
        kOtherBundle = 5,         // a receipt of another app
    };

    struct Reply {
        int httpStatus = 200;
        std::string body;
        std::string contentType = "application/json";
        // Real seconds to hold the reply back (a slow service); the server decides how.
        double delaySeconds = 0;
        // Close the connection without any reply (a refusing service).
        bool dropConnection = false;
    };

    // Serves the bundle of the setting "bundle.identifier" and checks signatures with the key
    // of "store.receiptKey", both read at each request.
    ReceiptVerificationService() = default;

    Reply handle(std::string_view body) const;

    // The bundle whose receipts are valid; nullopt (any bundle) answers status 0 for an
    // authentic receipt of any app, naming its bundle, so the app's own check can be tried.
    void setServedBundle(std::optional<std::string> bundleIdentifier);
    void setDelay(double realSeconds);
    void setRefusing(bool refusing);
    // Requests handled so far.
    int requestCount() const;

private:
    std::string answer(std::string_view body) const;

    mutable std::mutex mutex_;
    bool servesSetting_ = true;
    std::optional<std::string> servedBundle_;
    double delay_ = 0;
    bool refusing_ = false;
    mutable int requests_ = 0;
};

}  // namespace store
