/*
 * Implements the JSON helpers declared in Json.h: parsing, null removal, compact writing and
 * lenient typed reads. Parsing goes through parseLimited. For Json it first tries ParsedJson and
 * keeps that result when there is one. Otherwise it checks nesting depth, then runs nlohmann
 * without exceptions, and any failure leaves `out` null. Every typed read passes through scalarOf
 * into JsonScalar, so all coercion rules live in one place. Lookups reach it through jsonMember,
 * which hands back one shared null for a missing key or a non-object. Writing goes through
 * dumpText, which may post-process the text for NonBmp escaping.
 */
#include "foundation/Json.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "foundation/JsonScalar.h"
#include "foundation/ParsedJson.h"

namespace foundation {

namespace {

using value_t = nlohmann::json::value_t;

// A linear scan over the text that counts open brackets outside strings. The parser itself copes
// with any depth, but the walks that follow (null removal, writing, mapping) recurse.
bool nestingWithinLimit(std::string_view text) {
    // Only the count of open brackets is tested against the limit; unbalanced closers can drive it
    // below zero, and such text is left for the parser to refuse.
    int depth = 0;
    bool inString = false;
    const char* p = text.data();
    const char* end = p + text.size();
    for (; p < end; ++p) {
        const char c = *p;
        if (inString) {
            // A backslash skips the next byte so an escaped quote does not end the string: in
            // "a\"[" the '[' is still inside the string and is not counted.
            if (c == '\\') {
                ++p;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With the limit at 512, the 513th unclosed '[' or '{' fails the check.
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The coercion table reads every kind of value through JsonScalar.
template <class J>
JsonScalar scalarOf(const J& v) {
    // Null, object, array and discarded values fall to the default branch; an empty JsonScalar is
    // what the table calls "default".
    switch (v.type()) {
        case value_t::string:
            return JsonScalar::ofString(*v.template get_ptr<const typename J::string_t*>());
        case value_t::number_integer:
            return JsonScalar::ofSigned(*v.template get_ptr<const typename J::number_integer_t*>());
        case value_t::number_unsigned:
            return JsonScalar::ofUnsigned(
                *v.template get_ptr<const typename J::number_unsigned_t*>());
        case value_t::number_float:
            return JsonScalar::ofFloat(*v.template get_ptr<const typename J::number_float_t*>());
        case value_t::boolean:
            return JsonScalar::ofBoolean(*v.template get_ptr<const typename J::boolean_t*>());
        default:
            return {};
    }
}

template <class J>
std::optional<std::string> textOf(const J& v) {
    return scalarOf(v).text();
}
template <class J>
std::optional<std::int64_t> int64Of(const J& v) {
    return scalarOf(v).int64();
}
template <class J>
std::optional<std::int32_t> int32Of(const J& v) {
    return scalarOf(v).int32();
}
template <class J>
std::optional<double> doubleOf(const J& v) {
    return scalarOf(v).number();
}
template <class J>
std::optional<bool> boolOf(const J& v) {
    return scalarOf(v).flag();
}

template <bool DropNullElements>
void removeNullsInPlace(Json& v) {
    // erase returns the iterator after the removed member, so the loop advances only when nothing
    // was erased.
    if (auto* object = v.get_ptr<Json::object_t*>()) {
        for (auto it = object->begin(); it != object->end();) {
            if (it->second.is_null()) {
                it = object->erase(it);
            } else {
                removeNullsInPlace<DropNullElements>(it->second);
                ++it;
            }
        }
    } else if (auto* array = v.get_ptr<Json::array_t*>()) {
        if constexpr (DropNullElements) {
            // Null elements are dropped before the recursion. An element that becomes empty after
            // cleaning is kept: [{c:null}] becomes [{}].
            std::erase_if(*array, [](const Json& e) { return e.is_null(); });
        }
        for (auto& element : *array) removeNullsInPlace<DropNullElements>(element);
    }
}

bool isContinuation(char c) {
    // A byte whose top two bits are 10 continues a multi-byte UTF-8 sequence.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void appendUnicodeEscape(std::string& out, std::uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
}

// Rewrites every 4-byte UTF-8 sequence as a \u surrogate pair. Only strings can hold such bytes
// in a dumped text, so the result stays valid JSON.
std::string escapeNonBmp(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Only a lead byte F0 to F4 followed by three continuation bytes is rewritten; the i + 3
        // bound keeps the reads inside the text. Anything else is copied byte by byte.
        if (lead >= 0xF0 && lead <= 0xF4 && i + 3 < text.size() && isContinuation(text[i + 1]) &&
            isContinuation(text[i + 2]) && isContinuation(text[i + 3])) {
            const std::uint32_t codePoint =
                (std::uint32_t(lead & 0x07) << 18) |
                (std::uint32_t(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 12) |
                (std::uint32_t(static_cast<unsigned char>(text[i + 2]) & 0x3F) << 6) |
                std::uint32_t(static_cast<unsigned char>(text[i + 3]) & 0x3F);
            // Worked example: U+1F600 gives offset 0xF600; 0xF600 >> 10 is 0x3D, so the high unit
            // is 0xD83D; 0xF600 & 0x3FF is 0x200, so the low unit is 0xDE00.
            const std::uint32_t offset = codePoint - 0x10000;
            appendUnicodeEscape(out, 0xD800 + (offset >> 10));
            appendUnicodeEscape(out, 0xDC00 + (offset & 0x3FF));
            i += 4;
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}

template <class J>
std::string dumpText(const J& value, JsonEscaping escaping) {
    try {
        std::string text =
            value.dump(-1, ' ', escaping == JsonEscaping::NonAscii, J::error_handler_t::replace);
        if (escaping == JsonEscaping::NonBmp) return escapeNonBmp(text);
        return text;
    } catch (const std::exception&) {
        // Any exception still raised while writing yields the text "null", keeping the no-throw
        // promise of the header.
        return "null";
    }
}

const Json& sharedNull() {
    // A function-local static, so jsonMember can return a reference that outlives the call when no
    // member exists.
    static const Json null;
    return null;
}

}  // namespace

namespace {

// Replies are read far more often than anything else is parsed, and most of nlohmann's time
// goes to lexing them: simdjson reads the text (ParsedJson) and its document is copied into the
// app's own value type. Whatever it refuses goes through nlohmann, so the result and every
// refusal are nlohmann's own.
template <class J>
bool parseLimited(std::string_view text, J& out) {
    try {
        // Only the unordered type tries the fast path; OrderedJson always goes through nlohmann.
        if constexpr (std::is_same_v<J, Json>) {
            // When parseToJson yields nothing, the text goes on to the depth check and nlohmann,
            // which decide the result.
            if (auto fast = ParsedJson::parseToJson(text)) {
                out = std::move(*fast);
                return true;
            }
        }
        // The fast path returns before this check, so the limit here guards only text that
        // nlohmann parses.
        if (!nestingWithinLimit(text)) {
            out = nullptr;
            return false;
        }
        // With allow_exceptions false, malformed text yields a discarded value instead of an
        // exception; comments are refused as errors.
        out = J::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                       /*ignore_comments=*/false);
        if (out.is_discarded()) {
            out = nullptr;
            return false;
        }
        return true;
    } catch (const std::exception&) {
        // Any exception is turned into the same failure result as malformed text, with `out` reset
        // to null.
        out = nullptr;
        return false;
    }
}

}  // namespace

bool parseJson(std::string_view text, Json& out) {
    return parseLimited(text, out);
}

bool parseJson(std::string_view text, OrderedJson& out) {
    return parseLimited(text, out);
}

bool parseJsonObject(std::string_view text, Json& out) {
    if (!parseJson(text, out)) return false;
    if (out.is_object()) return true;
    // Valid JSON that is not an object, such as [1] or "x", is reset to null, so `out` holds an
    // object only on success.
    out = nullptr;
    return false;
}

bool isJsonObject(const Json& value) {
    return value.is_object();
}
bool isJsonArray(const Json& value) {
    return value.is_array();
}
bool isJsonNull(const Json& value) {
    return value.is_null();
}

Json removingNullKeys(const Json& value) {
    // Copies once, then reuses the move overload so both forms share one walk.
    return removingNullKeys(Json(value));
}

Json removingNullKeys(Json&& value) {
    Json result = std::move(value);
    removeNullsInPlace<false>(result);
    return result;
}

Json removingNulls(const Json& value) {
    return removingNulls(Json(value));
}

Json removingNulls(Json&& value) {
    Json result = std::move(value);
    removeNullsInPlace<true>(result);
    return result;
}

std::string toJsonText(const Json& value, JsonEscaping escaping) {
    return dumpText(value, escaping);
}

std::string toJsonText(const OrderedJson& value, JsonEscaping escaping) {
    return dumpText(value, escaping);
}

const Json& jsonMember(const Json& object, std::string_view key) {
    const auto* map = object.get_ptr<const Json::object_t*>();
    if (map == nullptr) return sharedNull();
    const auto it = map->find(key);
    return it == map->end() ? sharedNull() : it->second;
}

std::optional<std::string> jsonText(const Json& object, std::string_view key) {
    return textOf(jsonMember(object, key));
}
std::optional<std::int64_t> jsonInt64(const Json& object, std::string_view key) {
    return int64Of(jsonMember(object, key));
}
std::optional<std::int32_t> jsonInt32(const Json& object, std::string_view key) {
    return int32Of(jsonMember(object, key));
}
std::optional<double> jsonDouble(const Json& object, std::string_view key) {
    return doubleOf(jsonMember(object, key));
}
std::optional<bool> jsonBool(const Json& object, std::string_view key) {
    return boolOf(jsonMember(object, key));
}

std::optional<std::string> coerceText(const Json& value) {
    return textOf(value);
}
std::optional<std::int64_t> coerceInt64(const Json& value) {
    return int64Of(value);
}
std::optional<std::int32_t> coerceInt32(const Json& value) {
    return int32Of(value);
}
std::optional<double> coerceDouble(const Json& value) {
    return doubleOf(value);
}
std::optional<bool> coerceBool(const Json& value) {
    return boolOf(value);
}

std::optional<std::string> coerceText(const OrderedJson& value) {
    return textOf(value);
}
std::optional<std::int64_t> coerceInt64(const OrderedJson& value) {
    return int64Of(value);
}
std::optional<std::int32_t> coerceInt32(const OrderedJson& value) {
    return int32Of(value);
}
std::optional<double> coerceDouble(const OrderedJson& value) {
    return doubleOf(value);
}
std::optional<bool> coerceBool(const OrderedJson& value) {
    return boolOf(value);
}

}  // namespace foundation
