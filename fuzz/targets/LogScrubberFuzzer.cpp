// The log scrubber on any text, and its promise: a value under a secret key never survives.
// The input is split in two parts around a key-value pair whose value is a marker found
// nowhere else, in each of the forms the scrubber reads (JSON, JSON inside a JSON string, a
// query or form pair, a header line); blanks around the pair keep the input from escaping it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "foundation/LogScrubber.h"

namespace {

constexpr std::string_view kMarker = "Qv7SecretMarker";
constexpr const char* kKeys[] = {"password", "ticket",       "userSig",   "qiNiuToken",
                                 "cardNo",   "receipt-data", "userPhone", "paySign"};

void checkNoMarker(const std::string& text) {
    QV_FUZZ_CHECK(foundation::LogScrubber::scrubText(text).find(kMarker) == std::string::npos);
    QV_FUZZ_CHECK(foundation::LogScrubber::scrubJsonText(text).find(kMarker) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Any text at all: no crash, no overflow, no hang.
    foundation::LogScrubber::scrubText(input);
    foundation::LogScrubber::scrubJsonText(input);

    if (size < 2 || input.find(kMarker) != std::string_view::npos) return 0;
    const std::string key = kKeys[data[0] % std::size(kKeys)];
    const std::string_view rest = input.substr(1);
    const std::size_t cut = rest.empty() ? 0 : data[1] % (rest.size() + 1);
    const std::string before(rest.substr(0, cut)), after(rest.substr(cut));
    const std::string marker(kMarker);
    checkNoMarker(before + " \"" + key + "\":\"" + marker + "\" " + after);
    checkNoMarker(before + " \\\"" + key + "\\\":\\\"" + marker + "\\\" " + after);
    checkNoMarker(before + " " + key + "=" + marker + " " + after);
    checkNoMarker(before + "\n" + key + ": " + marker + "\r\n" + after);
    return 0;
}
