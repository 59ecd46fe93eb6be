#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace webimage {

// SHA-256 of a byte string (OpenSSL's), for naming cache files after the
// URL they hold without writing the URL itself anywhere.
class Sha256 {
public:
    static std::array<std::uint8_t, 32> digest(std::string_view data);
    // 64 lower-case hex digits.
    static std::string hex(std::string_view data);
};

}  // namespace webimage
