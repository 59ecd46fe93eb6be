/*
 * Checks a purchase with the store's receipt-verification service. The static functions encode the
 * receipt, build the request body and judge the reply, and verify ties them together in one HTTP
 * request per call through the verifier's own client. The completion logs the masked reply, runs
 * check against the main bundle's identifier and passes the result to done, unless the task was
 * cancelled. Every failure comes back as a Check with a reason, never as an exception.
 */
#include "wallet/ReceiptVerifier.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "foundation/Base64.h"
#include "foundation/Bundle.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/LogScrubber.h"
#include "foundation/Settings.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"

namespace wallet {

namespace {

using foundation::Json;

// A failure carries the reply text only when the reply parsed, which lets the order upload still
// send what the service answered.
ReceiptVerifier::Check failed(std::string reason, std::optional<std::string> jsonStr = std::nullopt) {
    return {false, std::move(reason), std::move(jsonStr)};
}

// A status the store wrote as a number; an integer-valued one other than 0 is an answer of the
// service's own (a receipt it could not read, another bundle...).
bool isZero(const Json& status) {
    // 0 and 0.0 both count as zero; a string "0", a boolean or null does not.
    if (status.is_number_integer() || status.is_number_unsigned()) return status.get<std::int64_t>() == 0;
    if (status.is_number_float()) return status.get<double>() == 0;
    return false;
}

}  // namespace

std::string ReceiptVerifier::receiptText(std::string_view receiptBytes) {
    return foundation::Base64::encode(receiptBytes);
}

std::string ReceiptVerifier::requestBody(std::string_view receiptText) {
    std::string body;
    // The extra 24 bytes cover the 21 fixed characters around the text.
    body.reserve(receiptText.size() + 24);
    body += "{\"receipt-data\" : \"";
    body += receiptText;
    body += "\"}";
    return body;
}

ReceiptVerifier::Check ReceiptVerifier::check(const std::optional<std::string_view>& reply,
                                              std::string_view productIdentifier,
                                              std::string_view bundleIdentifier) {
    // A transport error or time-out ends here, with no jsonStr.
    if (!reply) return failed("no reply");
    Json parsed;
    if (!foundation::parseJson(*reply, parsed)) return failed("the reply is not JSON");
    // The text is taken before the shape checks so every later failure carries it.
    std::optional<std::string> jsonStr = foundation::toJsonText(parsed);
    if (!parsed.is_object()) return failed("the reply is not an object", std::move(jsonStr));

    const auto status = parsed.find("status");
    // A missing status is accepted; only a present, non-zero one fails.
    if (status != parsed.end() && !isZero(*status)) return failed("status is not 0", std::move(jsonStr));

    const auto receipt = parsed.find("receipt");
    if (receipt == parsed.end() || !receipt->is_object()) return failed("no receipt object", std::move(jsonStr));
    const auto bundle = receipt->find("bundle_id");
    // The bundle identifier must match exactly, including case.
    if (bundle == receipt->end() || !bundle->is_string() || bundle->get_ref<const std::string&>() != bundleIdentifier) {
        return failed("the receipt is another bundle's", std::move(jsonStr));
    }

    const auto inApp = receipt->find("in_app");
    if (inApp == receipt->end() || !inApp->is_array()) return failed("in_app is not a list", std::move(jsonStr));
    if (inApp->empty()) return failed("in_app is empty", std::move(jsonStr));
    bool found = false;
    // The loop does not stop at a match: every entry must be an object, so a non-object later in
    // the list still fails the check.
    for (const auto& entry : *inApp) {
        if (!entry.is_object()) return failed("in_app holds something other than purchases", std::move(jsonStr));
        const auto product = entry.find("product_id");
        if (product != entry.end() && product->is_string() &&
            product->get_ref<const std::string&>() == productIdentifier) {
            found = true;
        }
    }
    if (!found) return failed("no purchase of the product in the receipt", std::move(jsonStr));
    // A pass has an empty reason.
    return {true, "", std::move(jsonStr)};
}

ReceiptVerifier::ReceiptVerifier(double timeoutSeconds)
    : timeout_(timeoutSeconds), client_(std::make_unique<net::HttpSessionClient>()) {}

// Destroying the client cancels what runs; no completion of it is called afterwards.
ReceiptVerifier::~ReceiptVerifier() = default;

std::shared_ptr<net::HttpTask> ReceiptVerifier::verify(const std::string& receiptText,
                                                       const std::string& productIdentifier, Done done) {
    net::HttpRequest request;
    request.method = "POST";
    // The URL is read at each call, so a changed setting applies to the next verification.
    request.url = foundation::Settings::shared().get(kUrlSetting);
    request.headers.add("Content-Type", "application/json");
    request.body = requestBody(receiptText);
    request.timeoutSeconds = timeout_;
    return client_->start(std::move(request), [product = productIdentifier, done = std::move(done)](
                                                  net::HttpTask& task, const net::HttpResponse& response) {
        // A cancelled task returns before logging, so done never runs for it.
        if (task.wasCancelled()) return;
        std::optional<std::string_view> reply;
        // When the response carries an error, its body is ignored and check sees no reply.
        if (!response.error.isError()) reply = response.body;
        // The reply names the receipt's purchases: masked like every receipt in the log.
        QV_LOGF("result : %@", reply ? foundation::LogScrubber::scrubJsonText(*reply) : std::string("(null)"));
        // The bundle identifier is read when the reply arrives, not when the request starts.
        const Check result = check(reply, product, foundation::Bundle::main().identifier());
        if (!result.passed) QV_LOGF("receipt check failed for %@: %@", product, result.reason);
        if (done) done(result);
    });
}

void ReceiptVerifier::cancelAll() { client_->cancelAll(); }

}  // namespace wallet
