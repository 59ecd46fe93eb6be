#pragma once

// One JSON value as the lenient coercion table of foundation/Json.h reads it, whichever parser
// produced it: nlohmann's values and the parser's own document (ParsedJson) both come down to
// this, so the two readings of a reply can never coerce differently.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

struct JsonScalar {
    enum class Kind : std::uint8_t {
        Other,     // null, object, array: no coercion applies
        String,
        Signed,    // an integer held as signed
        Unsigned,  // an integer held as unsigned
        Float,
        Boolean,
    };

    Kind kind = Kind::Other;
    std::string_view string;  // Kind::String; valid while the value it came from lives
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    double floatValue = 0;
    bool boolean = false;

    static JsonScalar ofString(std::string_view s) {
        JsonScalar v;
        v.kind = Kind::String;
        v.string = s;
        return v;
    }
    static JsonScalar ofSigned(std::int64_t n) {
        JsonScalar v;
        v.kind = Kind::Signed;
        v.signedValue = n;
        return v;
    }
    static JsonScalar ofUnsigned(std::uint64_t n) {
        JsonScalar v;
        v.kind = Kind::Unsigned;
        v.unsignedValue = n;
        return v;
    }
    static JsonScalar ofFloat(double d) {
        JsonScalar v;
        v.kind = Kind::Float;
        v.floatValue = d;
        return v;
    }
    static JsonScalar ofBoolean(bool b) {
        JsonScalar v;
        v.kind = Kind::Boolean;
        v.boolean = b;
        return v;
    }

    // The coercions of the table in foundation/Json.h.
    std::optional<std::string> text() const;
    std::optional<std::int64_t> int64() const;
    std::optional<std::int32_t> int32() const;
    std::optional<double> number() const;
    std::optional<bool> flag() const;
};

}  // namespace foundation
