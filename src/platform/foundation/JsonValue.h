#pragma once

// A JSON value that can be a member of a light header. `Json` is only forward-declared in
// foundation/Json.h, so a model that keeps a raw array or dictionary as received (a reply's
// `data`, a list of tags) holds it in a JsonValue: a copyable value type. An empty JsonValue
// reads as JSON null and counts as absent (the mapper leaves it out).
//
//     struct ResponseContainerModel {
//         foundation::JsonValue data;
//     };
//     auto rooms = ModelMapper::arrayFromJson<Room>(reply.data.value("dataList"));
//     bool more = reply.data.boolean("hasNextPage").value_or(false);
//
// It holds either a generic value (a Json of its own) or a part of a parsed text (parse()): the
// parser's own document, shared by every value taken from it, from which the model mapper and
// the soft lookups read directly. A generic Json of a parsed value is built only when someone
// asks for one (json(), member(), mutableJson(), toText(), ==), once per value; the two kinds
// answer every question alike. Concurrent reads of one value are safe.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Json.h"

namespace foundation {

class ParsedJson;

class JsonValue {
public:
    // What parse() does with keys whose value is null.
    enum class NullKeys {
        Keep,
        Remove,  // left out at every level, as removingNullKeys does (null array elements stay)
    };

    JsonValue() noexcept;
    JsonValue(const Json& value);  // NOLINT(google-explicit-constructor): a value wrapper
    JsonValue(Json&& value);       // NOLINT(google-explicit-constructor)
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    // Reads JSON from outside with the limits of parseJson (any value, fragments included;
    // malformed, empty or too deeply nested text is refused: false, `out` left empty). The
    // result reads as parseJson's (then removingNullKeys' with NullKeys::Remove) would, without
    // building it: a text simdjson takes stays its parsed document, anything else is read by
    // nlohmann into a generic value.
    static bool parse(std::string_view text, JsonValue& out, NullKeys nullKeys = NullKeys::Keep);

    // The held value; a shared null when empty. Builds the generic value of a parsed one.
    const Json& json() const;
    // The held value for editing, created as null on first use (a parsed value becomes a
    // generic one of its own).
    Json& mutableJson();

    bool isNull() const;  // empty or JSON null
    bool isObject() const;
    bool isArray() const;
    // Whether it shows a parsed document (and no generic value of its own).
    bool isParsed() const { return parsed_ != nullptr; }
    // Elements of an array or entries of an object; 0 for anything else.
    std::size_t size() const;

    // The value under `key` when this is an object (a shared null otherwise), without copying.
    const Json& member(std::string_view key) const;
    // The value under `key` as a value of its own: a parsed value's part shares its document
    // (nothing is copied), a generic value's part is copied. Empty when absent.
    JsonValue value(std::string_view key) const;

    // Soft lookups on an object, coerced as the table in foundation/Json.h says.
    std::optional<std::string> text(std::string_view key) const;
    std::optional<std::int64_t> int64(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;

    // Compact JSON text ("null" when empty).
    std::string toText() const;

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    friend class ParsedJson;

    // The element of a parsed value, kept as plain words so that simdjson stays out of this
    // header (ParsedJson.cpp checks the size and the copy rules).
    struct ElementWords {
        std::uintptr_t words[2] = {0, 0};
    };

    void reset() noexcept;

    std::unique_ptr<Json> value_;
    std::shared_ptr<const ParsedJson> parsed_;
    ElementWords element_;
    // The generic value of a parsed one, built on first demand.
    mutable std::atomic<Json*> built_{nullptr};
};

}  // namespace foundation
