#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Standard Base64 (RFC 4648 alphabet "A-Z a-z 0-9 + /", '=' padding) on one line.
class Base64 {
public:
    static std::string encode(std::string_view bytes);
    static std::string encode(const void* data, std::size_t size);

    // nullopt on a character outside the alphabet, padding anywhere but the end, or a length
    // no encoder produces. Missing padding is accepted. With ignoreWhitespace, spaces, tabs and
    // line breaks are skipped (text wrapped at 64 or 76 columns).
    static std::optional<std::string> decode(std::string_view text, bool ignoreWhitespace = false);
};

}  // namespace foundation
