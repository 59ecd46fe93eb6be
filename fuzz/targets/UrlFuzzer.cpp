// URLs from outside (links, pushed addresses): parsed, their query decoded, and the
// percent-coding round trip.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "foundation/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto url = foundation::Url::parse(text)) {
        for (const auto& [name, value] : url->queryItems()) url->queryValue(name);
        if (url->port()) QV_FUZZ_CHECK(*url->port() >= 0 && *url->port() <= 65535);
    }
    const std::string encoded = foundation::Url::percentEncode(text);
    QV_FUZZ_CHECK(foundation::Url::percentDecode(encoded) == text);
    foundation::Url::percentDecode(text);
    return 0;
}
