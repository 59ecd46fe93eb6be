// Date texts from outside, read with the patterns and locales the app uses and with a pattern
// taken from the input itself; and formatting of any instant, including absurd ones.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzLoop.h"
#include "foundation/DateFormat.h"
#include "foundation/TimeZone.h"

namespace {
using foundation::DateFormat;
constexpr const char* kPatterns[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyyMMddHHmmss",
                                     "MMM dd, yyyy",        "aHH:mm",     "hh:mm a",
                                     "yyyy年MM月dd日",      "EEEE",       "yy-M-d H:m:s.SSS"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzloop::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const char* pattern : kPatterns) {
        for (auto locale : {DateFormat::Locale::ZhCN, DateFormat::Locale::EnUSPosix}) {
            DateFormat(pattern, locale).parse(input);
        }
    }
    // The first line is a pattern, the rest a text in it.
    const std::size_t newline = input.find('\n');
    if (newline != std::string_view::npos) {
        const DateFormat custom(input.substr(0, newline));
        if (auto date = custom.parse(input.substr(newline + 1))) custom.format(*date);
    }
    if (size >= sizeof(double)) {
        double instant = 0;
        std::memcpy(&instant, data, sizeof instant);
        DateFormat("yyyy-MM-dd HH:mm:ss.SSS EEEE a").format(instant);
        DateFormat("yyyy-MM-dd", DateFormat::Locale::ZhCN,
                   foundation::TimeZone::named("America/New_York"))
            .format(instant);
    }
    return 0;
}
