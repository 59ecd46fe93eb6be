// The receipt check as the store's reply bytes decide it, and the exact texts sent to the store.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/Base64.h"
#include "wallet/ReceiptVerifier.h"

namespace {

using wallet::ReceiptVerifier;

// Bundle identifier every check below compares against the receipt's bundle_id; the good reply and
// all rows that should pass carry exactly this text.
constexpr const char* kBundle = "net.quenvox.live";
// Product the check must find among the receipt's in_app entries; rows naming only QVP_61 or
// giving the id as a number must fail.
constexpr const char* kProduct = "QVP_980";

// Table-driven: each row is a possible store reply, and passes says whether check should accept
// it; the failure reason is printed beside any mismatch.
TEST(ReceiptVerifierTest, TheStoresReplyPassesOnlyWhenItIsAValidReceiptOfThisAppHoldingTheProduct) {
    struct Row {
        const char* name;
        std::optional<std::string> reply;
        bool passes;
    };
    // Base reply with no status key at all; it passes, so a missing status counts as success, and
    // the status rows splice their key in after its opening brace with substr(1).
    const std::string good = R"({"receipt":{"bundle_id":"net.quenvox.live","in_app":[{"product_id":"QVP_980"}]}})";
    // Only a numeric zero status (0 or 0.0) passes; "0" as text, null and false fail. The receipt
    // must be an object, the bundle a matching string, and in_app a non-empty list of objects. A
    // single null or text entry makes the whole reply fail, even beside a matching purchase.
    const std::vector<Row> rows = {
        {"no reply", std::nullopt, false},
        {"empty reply", "", false},
        {"not JSON", "<html>busy</html>", false},
        {"cut short", R"({"status":0,"receipt":{"bundle_id":"net.quenvox.live","in_app":[{"pro)", false},
        {"a fragment", "0", false},
        {"a string fragment", R"("status")", false},
        {"an array", "[" + good + "]", false},
        {"status absent", good, true},
        {"status 0", R"({"status":0,)" + good.substr(1), true},
        {"status 0.0", R"({"status":0.0,)" + good.substr(1), true},
        {"status non-zero", R"({"status":21007,)" + good.substr(1), false},
        {"status negative", R"({"status":-1,)" + good.substr(1), false},
        {"status as text", R"({"status":"0",)" + good.substr(1), false},
        {"status null", R"({"status":null,)" + good.substr(1), false},
        {"status a flag", R"({"status":false,)" + good.substr(1), false},
        {"no receipt", R"({"status":0})", false},
        {"receipt not an object", R"({"status":0,"receipt":"net.quenvox.live"})", false},
        {"receipt an array", R"({"status":0,"receipt":[{"bundle_id":"net.quenvox.live"}]})", false},
        {"another bundle", R"({"receipt":{"bundle_id":"net.other","in_app":[{"product_id":"QVP_980"}]}})", false},
        {"bundle as a number", R"({"receipt":{"bundle_id":7,"in_app":[{"product_id":"QVP_980"}]}})", false},
        {"no bundle", R"({"receipt":{"in_app":[{"product_id":"QVP_980"}]}})", false},
        {"no in_app", R"({"receipt":{"bundle_id":"net.quenvox.live"}})", false},
        {"empty in_app", R"({"receipt":{"bundle_id":"net.quenvox.live","in_app":[]}})", false},
        {"in_app not a list", R"({"receipt":{"bundle_id":"net.quenvox.live","in_app":{"product_id":"QVP_980"}}})",
         false},
        {"in_app holds a text", R"({"receipt":{"bundle_id":"net.quenvox.live","in_app":["QVP_980"]}})", false},
        {"in_app holds a text beside the purchase",
         R"({"receipt":{"bundle_id":"net.quenvox.live","in_app":[{"product_id":"QVP_980"},null]}})", false},
        {"another product only", R"({"receipt":{"bundle_id":"net.quenvox.live","in_app":[{"product_id":"QVP_61"}]}})",
         false},
        {"the product in the second entry",
         R"({"receipt":{"bundle_id":"net.quenvox.live","in_app":[{"product_id":"QVP_61"},{"product_id":"QVP_980"}]}})",
         true},
        {"product id as a number", R"({"receipt":{"bundle_id":"net.quenvox.live","in_app":[{"product_id":980}]}})",
         false},
        {"an entry without product id", R"({"receipt":{"bundle_id":"net.quenvox.live","in_app":[{}]}})", false},
        {"nested far too deep", std::string(600, '[') + std::string(600, ']'), false},
    };
    // Every row runs through the same call, so a row with no reply exercises the empty-optional
    // path instead of an empty string.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Wraps the optional reply as a string_view view of row.reply, which outlives the call
        // because rows is still in scope.
        const auto check = ReceiptVerifier::check(
            row.reply ? std::optional<std::string_view>(*row.reply) : std::nullopt, kProduct, kBundle);
        // On a mismatch the verifier's own reason is streamed, so the failing rule can be read
        // from the test output.
        EXPECT_EQ(check.passed, row.passes) << check.reason;
        // The reason is empty exactly when the check passes: every refusal must explain itself and
        // a pass must carry no leftover text.
        EXPECT_EQ(check.reason.empty(), row.passes);
    }
}

// After a pass, jsonStr holds the reply re-serialised rather than the bytes received, for sending
// on to the server.
TEST(ReceiptVerifierTest, ThePassedReplyIsWrittenBackForTheUpload) {
    // Written with blanks after colons and commas, keys out of order, and a null environment, so
    // the expected text below shows the normalisation.
    const std::string reply =
        R"({"status": 0, "receipt": {"in_app": [{"product_id": "QVP_980", "quantity": "1"}], "bundle_id": "net.quenvox.live"}, "environment": null})";
    const auto check = ReceiptVerifier::check(reply, kProduct, kBundle);
    ASSERT_TRUE(check.passed);
    // Keys come out sorted at every level, blanks are dropped, and the null value and the extra
    // quantity member are kept.
    EXPECT_EQ(check.jsonStr,
              R"({"environment":null,"receipt":{"bundle_id":"net.quenvox.live","in_app":[{"product_id":"QVP_980","quantity":"1"}]},"status":0})");
    // A reply that fails to parse leaves jsonStr empty, so there is nothing to upload.
    EXPECT_FALSE(ReceiptVerifier::check("garbage", kProduct, kBundle).jsonStr);
}

// The store body must be the single receipt-data member with a blank on each side of the colon,
// and the Base64 text must contain no line breaks.
TEST(ReceiptVerifierTest, TheBodyIsOneMemberWithBlanksAroundTheColonAndTheReceiptOnOneLine) {
    std::string receipt;
    // 262144 generated bytes, far past the length at which wrapping Base64 encoders would insert
    // line breaks.
    for (int i = 0; i < 256 * 1024; ++i) receipt.push_back(static_cast<char>(i * 131 % 256));
    const std::string text = ReceiptVerifier::receiptText(receipt);
    // The receipt text is exactly the project's Base64 encoding of the raw bytes.
    EXPECT_EQ(text, foundation::Base64::encode(receipt));
    // No CR, LF or space anywhere in the encoded text.
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos);
    // Decoding gives back every original byte, so nothing is lost in encoding.
    EXPECT_EQ(foundation::Base64::decode(text), receipt);
    // The body is assembled literally around the text; the text itself is not escaped.
    EXPECT_EQ(ReceiptVerifier::requestBody(text), "{\"receipt-data\" : \"" + text + "\"}");
    // A short literal containing + / and = padding appears verbatim in the body.
    EXPECT_EQ(ReceiptVerifier::requestBody("QUJD+/8="), R"({"receipt-data" : "QUJD+/8="})");
}

}  // namespace
