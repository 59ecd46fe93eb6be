#pragma once

// ReceiptVerifier: the check of the application receipt with the store's verification service,
// which a purchase passes before it is reported to the server.
//
// - receiptText(bytes): the receipt file's bytes as standard Base64 on one line.
// - requestBody(text): exactly {"receipt-data" : "<text>"}: one blank on each side of the colon,
//   no other blank, the text unescaped (Base64 holds nothing JSON escapes).
// - check(reply, product, bundle): the service's reply bytes against the purchase. It passes
//   only when the reply parses as JSON (fragments parse, but only an object goes on), "status"
//   is absent or the number 0, "receipt" is an object whose "bundle_id" is the app's, its
//   "in_app" an array of objects holding at least one, and one of them, any one, has the
//   bought product as "product_id": the receipt lists every purchase of the app, newest first,
//   so the one being checked need not come first. Anything shaped otherwise fails it; it never
//   throws.
// - verify(): POSTs the body to the setting "iap.verifyUrl" (read at each call) with its own
//   HTTP client and a time-out, writes the reply to the debug log ("result : ..." with the
//   receipt masked) and hands the check to `done` on the main loop, never inside the call. A
//   transport error or a time-out is a reply without bytes. Nothing blocks the main loop.
//
// Main thread only (check() and the text functions from any thread).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace net {
class HttpSessionClient;
class HttpTask;
}  // namespace net

namespace wallet {

class ReceiptVerifier {
public:
    static constexpr double kDefaultTimeout = 10;
    static constexpr const char* kUrlSetting = "iap.verifyUrl";

    struct Check {
        bool passed = false;
        // Why it failed, for the debug log ("" when it passed).
        std::string reason;
        // The parsed reply written back as compact JSON text: what the order upload sends as
        // `jsonStr`. Set whenever the reply parsed, passed or not.
        std::optional<std::string> jsonStr;
    };
    using Done = std::function<void(const Check&)>;

    static std::string receiptText(std::string_view receiptBytes);
    static std::string requestBody(std::string_view receiptText);
    // nullopt: no reply came.
    static Check check(const std::optional<std::string_view>& reply, std::string_view productIdentifier,
                       std::string_view bundleIdentifier);

    explicit ReceiptVerifier(double timeoutSeconds = kDefaultTimeout);
    ~ReceiptVerifier();
    ReceiptVerifier(const ReceiptVerifier&) = delete;
    ReceiptVerifier& operator=(const ReceiptVerifier&) = delete;

    double timeoutSeconds() const { return timeout_; }

    // Checks `receiptText` for a purchase of the product with the service. `done` runs once,
    // unless the verification is cancelled or the verifier destroyed first.
    std::shared_ptr<net::HttpTask> verify(const std::string& receiptText, const std::string& productIdentifier,
                                          Done done);
    // Cancels every verification still running: their `done` never runs.
    void cancelAll();

private:
    double timeout_;
    std::unique_ptr<net::HttpSessionClient> client_;
};

}  // namespace wallet
