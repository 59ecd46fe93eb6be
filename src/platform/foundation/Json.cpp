#include "foundation/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "foundation/Text.h"

namespace foundation {

namespace {

using value_t = nlohmann::json::value_t;

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A linear scan over the text that counts open brackets outside strings. The parser itself copes
// with any depth, but the walks that follow (null removal, writing, mapping) recurse.
bool nestingWithinLimit(std::string_view text) {
    int depth = 0;
    bool inString = false;
    const char* p = text.data();
    const char* end = p + text.size();
    for (; p < end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\') {
                ++p;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<std::int64_t> integerPrefix(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isAsciiSpace(s[i])) ++i;
    return Text::leadingInteger(s.substr(i));
}

std::optional<double> decimalPrefix(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isAsciiSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    std::size_t digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    double value = 0;
    const auto result = std::from_chars(s.data() + numberStart, s.data() + i, value);
    if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::int64_t clampToInt64(double d) {
    constexpr double twoTo63 = 9223372036854775808.0;
    if (d >= twoTo63) return std::numeric_limits<std::int64_t>::max();
    if (d <= -twoTo63) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(d);  // truncates toward zero
}

std::string shortestText(double d) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

template <class J>
std::optional<std::string> textOf(const J& v) {
    switch (v.type()) {
        case value_t::string:
            return *v.template get_ptr<const typename J::string_t*>();
        case value_t::number_integer:
            return std::to_string(*v.template get_ptr<const typename J::number_integer_t*>());
        case value_t::number_unsigned:
            return std::to_string(*v.template get_ptr<const typename J::number_unsigned_t*>());
        case value_t::number_float:
            return shortestText(*v.template get_ptr<const typename J::number_float_t*>());
        case value_t::boolean:
            return std::string(*v.template get_ptr<const typename J::boolean_t*>() ? "1" : "0");
        default:
            return std::nullopt;
    }
}

template <class J>
std::optional<std::int64_t> int64Of(const J& v) {
    switch (v.type()) {
        case value_t::string:
            return integerPrefix(*v.template get_ptr<const typename J::string_t*>());
        case value_t::number_integer:
            return *v.template get_ptr<const typename J::number_integer_t*>();
        case value_t::number_unsigned: {
            const std::uint64_t u = *v.template get_ptr<const typename J::number_unsigned_t*>();
            constexpr auto max = std::numeric_limits<std::int64_t>::max();
            return u > std::uint64_t(max) ? max : std::int64_t(u);
        }
        case value_t::number_float: {
            const double d = *v.template get_ptr<const typename J::number_float_t*>();
            if (std::isnan(d)) return std::nullopt;
            return clampToInt64(d);
        }
        case value_t::boolean:
            return *v.template get_ptr<const typename J::boolean_t*>() ? 1 : 0;
        default:
            return std::nullopt;
    }
}

template <class J>
std::optional<std::int32_t> int32Of(const J& v) {
    const auto wide = int64Of(v);
    if (!wide) return std::nullopt;
    return std::int32_t(std::clamp<std::int64_t>(*wide, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

template <class J>
std::optional<double> doubleOf(const J& v) {
    switch (v.type()) {
        case value_t::string:
            return decimalPrefix(*v.template get_ptr<const typename J::string_t*>());
        case value_t::number_integer:
            return double(*v.template get_ptr<const typename J::number_integer_t*>());
        case value_t::number_unsigned:
            return double(*v.template get_ptr<const typename J::number_unsigned_t*>());
        case value_t::number_float:
            return *v.template get_ptr<const typename J::number_float_t*>();
        case value_t::boolean:
            return *v.template get_ptr<const typename J::boolean_t*>() ? 1.0 : 0.0;
        default:
            return std::nullopt;
    }
}

template <class J>
std::optional<bool> boolOf(const J& v) {
    switch (v.type()) {
        case value_t::string: {
            const std::string_view s = trimmed(*v.template get_ptr<const typename J::string_t*>());
            if (equalsIgnoringCase(s, "true")) return true;
            if (equalsIgnoringCase(s, "false")) return false;
            const auto number = integerPrefix(s);
            if (!number) return std::nullopt;
            return *number != 0;
        }
        case value_t::number_integer:
            return *v.template get_ptr<const typename J::number_integer_t*>() != 0;
        case value_t::number_unsigned:
            return *v.template get_ptr<const typename J::number_unsigned_t*>() != 0;
        case value_t::number_float:
            return *v.template get_ptr<const typename J::number_float_t*>() != 0.0;
        case value_t::boolean:
            return *v.template get_ptr<const typename J::boolean_t*>();
        default:
            return std::nullopt;
    }
}

template <bool DropNullElements>
void removeNullsInPlace(Json& v) {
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
            std::erase_if(*array, [](const Json& e) { return e.is_null(); });
        }
        for (auto& element : *array) removeNullsInPlace<DropNullElements>(element);
    }
}

bool isContinuation(char c) {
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
        if (lead >= 0xF0 && lead <= 0xF4 && i + 3 < text.size() && isContinuation(text[i + 1]) &&
            isContinuation(text[i + 2]) && isContinuation(text[i + 3])) {
            const std::uint32_t codePoint =
                (std::uint32_t(lead & 0x07) << 18) |
                (std::uint32_t(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 12) |
                (std::uint32_t(static_cast<unsigned char>(text[i + 2]) & 0x3F) << 6) |
                std::uint32_t(static_cast<unsigned char>(text[i + 3]) & 0x3F);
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
        return "null";
    }
}

const Json& sharedNull() {
    static const Json null;
    return null;
}

}  // namespace

namespace {

// Replies are read far more often than anything else is parsed, and most of nlohmann's time
// goes to lexing them. simdjson lexes a page in a fraction of that; its document is then copied
// into the app's own value type. Whatever it refuses (malformed text, integers beyond 64 bits,
// texts above the parser's capacity) goes through nlohmann, so the result and every refusal are
// nlohmann's own. The one value the copy cannot tell apart is "-0", which nlohmann keeps as a
// signed integer zero and the copy as an unsigned one; the two compare equal and write the same.
constexpr std::size_t kFastParseCapacity = std::size_t(4) << 20;

struct FastParseGaveUp {};

Json fromFastDocument(simdjson::dom::element element) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
        case Type::ARRAY: {
            Json array = Json::array();
            auto& items = array.get_ref<Json::array_t&>();
            const simdjson::dom::array source = element.get_array().value_unsafe();
            items.reserve(source.size());
            for (simdjson::dom::element item : source) items.push_back(fromFastDocument(item));
            return array;
        }
        case Type::OBJECT: {
            Json object = Json::object();
            auto& fields = object.get_ref<Json::object_t&>();
            const simdjson::dom::object source = element.get_object().value_unsafe();
            // A repeated key keeps its last value, as nlohmann does.
            for (simdjson::dom::key_value_pair field : source)
                fields.insert_or_assign(std::string(field.key), fromFastDocument(field.value));
            return object;
        }
        case Type::INT64: {
            const std::int64_t value = element.get_int64().value_unsafe();
            if (value >= 0) return Json(static_cast<std::uint64_t>(value));
            return Json(value);
        }
        case Type::UINT64:
            return Json(element.get_uint64().value_unsafe());
        case Type::DOUBLE:
            return Json(element.get_double().value_unsafe());
        case Type::STRING:
            return Json(std::string(element.get_string().value_unsafe()));
        case Type::BOOL:
            return Json(element.get_bool().value_unsafe());
        case Type::NULL_VALUE:
            return Json(nullptr);
    }
    throw FastParseGaveUp{};
}

// The fast reading of `text`, or nothing when nlohmann should have the last word.
std::optional<Json> fastParse(std::string_view text) {
    if (text.size() > kFastParseCapacity) return std::nullopt;
    // One parser per thread keeps its buffers between replies; requests finish on the main loop
    // and on the network and image workers.
    thread_local simdjson::dom::parser parser(kFastParseCapacity);
    // The parser refuses texts nested past the app's limit itself (counted as the app counts
    // them), which spares replies the separate depth scan.
    thread_local const bool ready =
        parser.allocate(std::size_t(64) << 10, static_cast<std::size_t>(kMaxJsonDepth)) ==
        simdjson::SUCCESS;
    if (!ready) return std::nullopt;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), /*realloc_if_needed=*/true).get(root))
        return std::nullopt;
    try {
        return fromFastDocument(root);
    } catch (const FastParseGaveUp&) {
        return std::nullopt;
    }
}

template <class J>
bool parseLimited(std::string_view text, J& out) {
    try {
        if constexpr (std::is_same_v<J, Json>) {
            if (auto fast = fastParse(text)) {
                out = std::move(*fast);
                return true;
            }
        }
        if (!nestingWithinLimit(text)) {
            out = nullptr;
            return false;
        }
        out = J::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                       /*ignore_comments=*/false);
        if (out.is_discarded()) {
            out = nullptr;
            return false;
        }
        return true;
    } catch (const std::exception&) {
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
