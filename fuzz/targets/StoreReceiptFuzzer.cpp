// The application receipt file and the verification service that reads it. The bytes are read
// as a receipt file; their first line is also read as the payload of a file signed with the
// store's key (so the payload reader is reached, not only the signature check), and both files
// go to the verification service, as does the raw input as a request body.
//
// Properties: a receipt read back from what it writes is the same receipt; a signed payload is
// either read or unreadable, never "not authentic", and under another key never authentic; the
// entries hold the payload's numbers as written; the service always answers a JSON status, 0
// exactly for a receipt that reads.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "crypto/CryptoLibrary.h"
#include "foundation/Base64.h"
#include "foundation/Json.h"
#include "foundation/Text.h"
#include "store/AppReceipt.h"
#include "store/ReceiptVerificationService.h"

namespace {

using store::AppReceipt;

std::string hmacHex(std::string_view key, std::string_view data) {
    crypto::CryptoLibrary::start();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), digest, &length);
    return foundation::Text::hexPairs(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::optional<AppReceipt> read(std::string_view bytes, const std::string& key, AppReceipt::Problem* problem) {
    auto receipt = AppReceipt::decode(bytes, key, problem);
    QV_FUZZ_CHECK(receipt.has_value() == (*problem == AppReceipt::Problem::None));
    if (receipt) QV_FUZZ_CHECK(AppReceipt::decode(receipt->encode(key), key) == receipt);
    return receipt;
}

// The entries hold the numbers the payload writes.
void checkAgainstPayload(const AppReceipt& receipt, std::string_view payload) {
    foundation::Json json;
    QV_FUZZ_CHECK(foundation::parseJsonObject(payload, json));
    const auto& items = foundation::jsonMember(json, "in_app");
    QV_FUZZ_CHECK(items.size() == receipt.entries.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        QV_FUZZ_CHECK(foundation::jsonMember(items[i], "quantity") == receipt.entries[i].quantity);
        QV_FUZZ_CHECK(foundation::jsonMember(items[i], "purchase_date_ms") == receipt.entries[i].purchaseDateMs);
    }
}

// Answers any bundle's authentic receipt.
const store::ReceiptVerificationService& service() {
    static store::ReceiptVerificationService* s = [] {
        auto* made = new store::ReceiptVerificationService();
        made->setServedBundle(std::nullopt);
        return made;
    }();
    return *s;
}

int statusOf(const store::ReceiptVerificationService::Reply& reply) {
    const auto json = nlohmann::json::parse(reply.body, nullptr, false);
    QV_FUZZ_CHECK(json.is_object() && json.contains("status") && json["status"].is_number_integer());
    return json["status"].get<int>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string key = AppReceipt::signingKey();

    AppReceipt::Problem problem = AppReceipt::Problem::None;
    const auto raw = read(bytes, key, &problem);

    const std::string_view payload = bytes.substr(0, bytes.find('\n'));
    const std::string file = "QVRECEIPT/1\n" + std::string(payload) + "\n" + hmacHex(key, payload) + "\n";
    const auto signedReceipt = read(file, key, &problem);
    QV_FUZZ_CHECK(signedReceipt || problem == AppReceipt::Problem::Unreadable);
    QV_FUZZ_CHECK(!AppReceipt::decode(file, key + "-other"));
    if (signedReceipt) checkAgainstPayload(*signedReceipt, payload);

    const auto verified = [](std::string_view receiptFile) {
        const std::string body = R"({"receipt-data":")" + foundation::Base64::encode(receiptFile) + R"("})";
        return statusOf(service().handle(body)) == store::ReceiptVerificationService::kValid;
    };
    QV_FUZZ_CHECK(verified(file) == signedReceipt.has_value());
    if (!bytes.empty()) QV_FUZZ_CHECK(verified(bytes) == raw.has_value());
    statusOf(service().handle(bytes));
    return 0;
}
