/*
 * Builds version-4 UUID text from 16 random bytes, taken either from the secure random source or
 * from a seedable Random, and checks the textual 8-4-4-4-12 shape. Both generators go through
 * textOf, which fixes the version and variant bits and writes upper-case hex.
 */
#include "foundation/Uuid.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "foundation/Random.h"

namespace foundation {

namespace {

std::string textOf(std::array<unsigned char, 16> bytes) {
    // Only the high nibble of byte 6 and the top two bits of byte 8 are overwritten, which leaves
    // 122 random bits.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 4, 2, 2, 2 and 6 bytes, that is
        // 8-4-4-4-12 hex digits and 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0F]);
    }
    return out;
}

}  // namespace

std::string Uuid::v4() {
    std::array<unsigned char, 16> bytes{};
    Random::secureBytes(bytes.data(), bytes.size());
    return textOf(bytes);
}

std::string Uuid::v4(Random& random) {
    std::array<unsigned char, 16> bytes{};
    const std::uint64_t a = random.nextU64();
    const std::uint64_t b = random.nextU64();
    // The words are copied in host byte order, so the same seed gives the same text only on
    // machines of the same endianness.
    std::memcpy(bytes.data(), &a, 8);
    std::memcpy(bytes.data() + 8, &b, 8);
    return textOf(bytes);
}

bool Uuid::isValid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Hyphen positions in the text: after 8, 4, 4 and 4 hex digits. The version and variant
        // digits are not checked.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
            continue;
        }
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

}  // namespace foundation
