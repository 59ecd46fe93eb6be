// The store's receipt verification reply, as the purchase flow reads it: the check of a reply
// against a purchase, its reply written back for the upload and the log line's scrubbed text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "foundation/LogScrubber.h"
#include "wallet/ReceiptVerifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto check = wallet::ReceiptVerifier::check(reply, "QVP_980", "net.quenvox.live");
    // A failure always says why; a pass always has a reply to upload, which passes again.
    QV_FUZZ_CHECK(check.passed == check.reason.empty());
    if (check.passed) {
        QV_FUZZ_CHECK(check.jsonStr.has_value());
        QV_FUZZ_CHECK(wallet::ReceiptVerifier::check(std::string_view(*check.jsonStr), "QVP_980",
                                                     "net.quenvox.live")
                          .passed);
    }
    foundation::LogScrubber::scrubJsonText(reply);
    return 0;
}
