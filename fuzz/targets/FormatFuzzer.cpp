// printf-style formats chosen at run time, against arguments of every kind: malformed or
// mismatched placeholders never crash.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view fmt(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> absent;
    foundation::Format::formatRuntime(fmt);
    foundation::Format::formatRuntime(fmt, -42, 3.5, "text", 'c', true, absent, std::int64_t{-1},
                                      std::uint64_t{18446744073709551615u}, -1e308,
                                      std::string(fmt));
    return 0;
}
