/*
 * Standard base64 with '=' padding. encode packs each 3 bytes into 4 symbols from kAlphabet.
 * decode reverses this through kDecode, a 256-entry table built at compile time from the same
 * alphabet, holding -1 for every other byte.
 */
#include "foundation/Base64.h"

#include <array>
#include <cstdint>

namespace foundation {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr std::array<std::int8_t, 256> kDecode = makeDecodeTable();

bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    return encode(bytes.data(), bytes.size());
}

std::string Base64::encode(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::string out;
    // The output size is fixed up front: every started group of 3 bytes gives 4 characters, so 4
    // bytes give 8.
    out.resize((size + 2) / 3 * 4);
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v =
            (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8) | p[i + 2];
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    // One byte left yields 2 symbols and "==", while two bytes left yield 3 symbols and "=".
    const std::size_t rest = size - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t{p[i]} << 16;
        if (rest == 2) v |= std::uint32_t{p[i + 1]} << 8;
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    return out;
}

std::optional<std::string> Base64::decode(std::string_view text, bool ignoreWhitespace) {
    std::string out;
    // Only an estimate; push_back grows the string if more is needed.
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    std::size_t symbols = 0;  // alphabet characters seen
    std::size_t padding = 0;
    for (const char c : text) {
        if (ignoreWhitespace && isWhitespace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        // Once any '=' has been seen, any later alphabet character makes the text invalid.
        if (padding > 0) return std::nullopt;  // data after padding
        const std::int8_t v = kDecode[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
        // Each symbol adds 6 bits and a byte is emitted once 8 are held; bits above `bits` are
        // never read again, so losing them off the top is harmless.
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        ++symbols;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    const std::size_t remainder = symbols % 4;
    // A last group of one symbol carries only 6 bits, less than a byte, so the text is rejected.
    if (remainder == 1) return std::nullopt;
    if (padding > 0) {
        // Padding, when present, must complete the last group exactly.
        if (remainder == 0 || remainder + padding != 4) return std::nullopt;
    }
    return out;
}

}  // namespace foundation
