#pragma once

// A JSON value that can be a member of a light header. `Json` is only forward-declared in
// foundation/Json.h, so a model that keeps a raw array or dictionary as received (a reply's
// `data`, a list of tags) holds it in a JsonValue: a copyable value type that owns its Json on the
// heap. An empty JsonValue reads as JSON null and counts as absent (the mapper leaves it out).
//
//     struct ResponseContainerModel {
//         foundation::JsonValue data;
//     };
//     auto rooms = ModelMapper::arrayFromJson<Room>(reply.data.member("dataList"));
//     bool more = reply.data.boolean("hasNextPage").value_or(false);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Json.h"

namespace foundation {

class JsonValue {
public:
    JsonValue() noexcept;
    JsonValue(const Json& value);  // NOLINT(google-explicit-constructor): a value wrapper
    JsonValue(Json&& value);       // NOLINT(google-explicit-constructor)
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    // The held value; a shared null when empty.
    const Json& json() const;
    // The held value for editing, created as null on first use.
    Json& mutableJson();

    bool isNull() const;  // empty or JSON null
    bool isObject() const;
    bool isArray() const;
    // Elements of an array or entries of an object; 0 for anything else.
    std::size_t size() const;

    // The value under `key` when this is an object (a shared null otherwise), without copying.
    const Json& member(std::string_view key) const;

    // Soft lookups on an object, coerced as the table in foundation/Json.h says.
    std::optional<std::string> text(std::string_view key) const;
    std::optional<std::int64_t> int64(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;

    // Compact JSON text ("null" when empty).
    std::string toText() const;

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    std::unique_ptr<Json> value_;
};

}  // namespace foundation
