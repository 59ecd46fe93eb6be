#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

// A range measured in UTF-16 code units, the unit every character count and text range of the
// app uses (lengths shown to users, input limits, styled runs).
struct Utf16Range {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool operator==(const Utf16Range&) const = default;
};

// UTF-16 view of texts stored as UTF-8 std::string.
//
// Rules shared by every function:
// - A code point above U+FFFF counts as two units (a surrogate pair), everything else as one.
// - Bytes that are not valid UTF-8 count as one unit each and are carried through unchanged;
//   the decoder yields U+FFFD for each of them.
// - An offset that falls inside a surrogate pair is moved down to the start of that pair, so
//   no result ever holds half a code point. Offsets past the end are clamped to the end.
// - Nothing throws.
class Utf16 {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Length in UTF-16 units.
    static std::size_t length(std::string_view text);

    // Byte offset of a UTF-16 offset (see the rounding rule above).
    static std::size_t byteOffset(std::string_view text, std::size_t utf16Offset);
    // UTF-16 offset of a byte offset; a byte offset inside a multi-byte sequence counts the
    // whole sequence as not yet reached.
    static std::size_t utf16Offset(std::string_view text, std::size_t byteOffset);

    // The first `count` units, never splitting a code point: when `count` ends inside a
    // surrogate pair that code point is left out.
    static std::string prefix(std::string_view text, std::size_t count);
    // Everything from `from` on.
    static std::string suffixFrom(std::string_view text, std::size_t from);
    static std::string substring(std::string_view text, Utf16Range range);
    // Drops the last `count` units; a surrogate pair cut by the boundary goes entirely.
    static std::string dropLast(std::string_view text, std::size_t count);
    // Replaces the units in `range` (clamped to the text) by `replacement`.
    static std::string replace(std::string_view text, Utf16Range range,
                               std::string_view replacement);
    // Location of the first occurrence of `needle` at or after `from`, npos when absent or when
    // `needle` is empty.
    static std::size_t find(std::string_view text, std::string_view needle, std::size_t from = 0);
    // Range of the first occurrence, {npos, 0} when absent.
    static Utf16Range rangeOf(std::string_view text, std::string_view needle);

    // Longest prefix of at most `maxUnits` units that ends on a character boundary as a user
    // sees it: a base character together with its combining marks, variation selectors, skin
    // tone modifiers, keycap, tag characters, zero-width-joiner sequences and regional-indicator
    // flag pairs stays whole, and CR LF stays together. This is a close approximation of the
    // Unicode extended grapheme cluster rules that covers emoji and the Latin, Greek, Cyrillic,
    // Hebrew, Arabic and common Indic combining marks; rarer scripts may still be cut between
    // a base and a spacing mark.
    static std::string prefixKeepingCharacters(std::string_view text, std::size_t maxUnits);
    // Number of user-visible characters under the same approximation.
    static std::size_t characterCount(std::string_view text);
    // Bytes of the first user-visible character (0 for an empty text); looks no further than
    // the character after it, so walking a text character by character stays linear.
    static std::size_t firstCharacterBytes(std::string_view text);

    // --- code point helpers -------------------------------------------------------------
    // Decodes the code point at `pos` and advances `pos` past it. Invalid input yields U+FFFD
    // and advances by one byte. `pos` must be < text.size().
    static char32_t decode(std::string_view text, std::size_t& pos);
    // Appends the UTF-8 form of `cp`; surrogates and values above U+10FFFF append U+FFFD.
    static void appendUtf8(std::string& out, char32_t cp);
    static std::u32string toUtf32(std::string_view text);
    static std::string fromUtf32(std::u32string_view text);
    static std::u16string toUtf16(std::string_view text);
    // Unpaired surrogates become U+FFFD.
    static std::string fromUtf16(std::u16string_view text);
    static bool isValidUtf8(std::string_view text);
};

}  // namespace foundation
