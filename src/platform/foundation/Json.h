#pragma once

// JSON helpers of the app. `Json` (nlohmann::json) is the app's dictionary and array type;
// `OrderedJson` keeps object keys in insertion order and is what the model mapper writes, so a
// request body lists its keys in the order the request model declares them.
//
// This header only forward-declares the JSON types: declaring functions and references costs
// nothing here. Code that builds or walks values itself includes <nlohmann/json.hpp> in its .cpp.
//
// Nothing here throws: malformed text is reported by the return value, and reading a value of an
// unexpected shape yields std::nullopt.
//
// Lenient coercion (the one table for the whole app; the soft lookups below and every field of
// foundation::ModelMapper follow it). "default" means std::nullopt here and "the field keeps its
// default value" in the mapper.
//
// clang-format off
// | JSON value    | text         | int64, int32       | double             | bool                |
// |---------------|--------------|--------------------|--------------------|---------------------|
// | string        | as is        | integer prefix (1) | decimal prefix (2) | "true"/"false" (3), |
// |               |              |                    |                    | else (1) != 0       |
// | integer       | "7", "-3"    | value, clamped (4) | value              | value != 0          |
// | float         | shortest (5) | truncated toward   | value              | value != 0          |
// |               |              | zero, clamped (4)  |                    |                     |
// | true, false   | "1", "0"     | 1, 0               | 1.0, 0.0           | value               |
// | null, object, | default      | default            | default            | default             |
// | array         |              |                    |                    |                     |
// clang-format on
//
// (1) Optional ASCII white space, an optional sign, then decimal digits; reading stops at the
//     first other character ("12px" -> 12, "3.9" -> 3); clamped like (4). No digit at all
//     ("", "abc", "-") -> default.
// (2) Optional white space, sign, digits with an optional fraction, optional exponent
//     ("1.5e3x" -> 1500). No hex, "inf" or "nan"; no digit -> default; a value outside the range
//     of a double -> default.
// (3) After trimming white space, case-insensitive.
// (4) Clamped to the target range: 1e30 -> INT64_MAX, 3000000000 -> INT32_MAX for an int32.
// (5) The shortest text that reads back as the same double: "0.1", "2.5", "3" (never "3.0"),
//     "1e+21".

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Texts nested deeper than this are rejected by the parsers, so no later recursive walk over a
// hostile document can exhaust the stack.
inline constexpr int kMaxJsonDepth = 512;

// Parses any JSON value, fragments included (a top-level string, number, true, false or null).
// Returns false and leaves `out` null for malformed, empty or too deeply nested text.
bool parseJson(std::string_view text, Json& out);
// The same, keeping object keys in the order of the text.
bool parseJson(std::string_view text, OrderedJson& out);

// Like parseJson, but succeeds only when the text is a JSON object.
bool parseJsonObject(std::string_view text, Json& out);

bool isJsonObject(const Json& value);
bool isJsonArray(const Json& value);
bool isJsonNull(const Json& value);

// Copies without null-valued keys, at every level: objects nested in objects and arrays are
// cleaned too, but null elements of arrays are kept. A null input is returned unchanged.
// (What the server client applies to every reply.)
Json removingNullKeys(const Json& value);
Json removingNullKeys(Json&& value);

// Like removingNullKeys, and null array elements are dropped as well (the defaults cache's
// variant): {a:null, b:[1,null,{c:null}], d:{}} -> {b:[1,{}], d:{}}.
Json removingNulls(const Json& value);
Json removingNulls(Json&& value);

// How the compact writer escapes text beyond what JSON requires (quotes, backslashes and control
// characters are always escaped). Invalid UTF-8 in a string is written as U+FFFD.
enum class JsonEscaping {
    Minimal,   // UTF-8 written as is
    NonBmp,    // characters above U+FFFF as \ud83d\ude00 surrogate pairs, the rest as is
    NonAscii,  // every non-ASCII character as \uXXXX
};

// Compact JSON text ({"a":1,"b":[true,null]}), no white space.
std::string toJsonText(const Json& value, JsonEscaping escaping = JsonEscaping::Minimal);
std::string toJsonText(const OrderedJson& value, JsonEscaping escaping = JsonEscaping::Minimal);

// The value under `key` of an object; a shared null value when `object` is not an object or has
// no such key. Lets code that only sees json_fwd walk into a reply.
const Json& jsonMember(const Json& object, std::string_view key);

// Soft typed lookups: the value under `key` coerced by the table above; std::nullopt when
// `object` is not an object, the key is missing or the value cannot be coerced.
std::optional<std::string> jsonText(const Json& object, std::string_view key);
std::optional<std::int64_t> jsonInt64(const Json& object, std::string_view key);
std::optional<std::int32_t> jsonInt32(const Json& object, std::string_view key);
std::optional<double> jsonDouble(const Json& object, std::string_view key);
std::optional<bool> jsonBool(const Json& object, std::string_view key);

// The coercions of the table applied to one value.
std::optional<std::string> coerceText(const Json& value);
std::optional<std::int64_t> coerceInt64(const Json& value);
std::optional<std::int32_t> coerceInt32(const Json& value);
std::optional<double> coerceDouble(const Json& value);
std::optional<bool> coerceBool(const Json& value);

// The same for an ordered value (used by the mapper when it reads what it wrote).
std::optional<std::string> coerceText(const OrderedJson& value);
std::optional<std::int64_t> coerceInt64(const OrderedJson& value);
std::optional<std::int32_t> coerceInt32(const OrderedJson& value);
std::optional<double> coerceDouble(const OrderedJson& value);
std::optional<bool> coerceBool(const OrderedJson& value);

}  // namespace foundation
