#include "foundation/JsonValue.h"

#include <nlohmann/json.hpp>

namespace foundation {

namespace {

const Json& sharedNull() {
    static const Json null;
    return null;
}

}  // namespace

JsonValue::JsonValue() noexcept = default;
JsonValue::JsonValue(const Json& value) : value_(std::make_unique<Json>(value)) {}
JsonValue::JsonValue(Json&& value) : value_(std::make_unique<Json>(std::move(value))) {}
JsonValue::JsonValue(const JsonValue& other)
    : value_(other.value_ ? std::make_unique<Json>(*other.value_) : nullptr) {}
JsonValue::JsonValue(JsonValue&& other) noexcept = default;
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept = default;
JsonValue::~JsonValue() = default;

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) value_ = other.value_ ? std::make_unique<Json>(*other.value_) : nullptr;
    return *this;
}

const Json& JsonValue::json() const {
    return value_ ? *value_ : sharedNull();
}

Json& JsonValue::mutableJson() {
    if (!value_) value_ = std::make_unique<Json>();
    return *value_;
}

bool JsonValue::isNull() const {
    return json().is_null();
}
bool JsonValue::isObject() const {
    return json().is_object();
}
bool JsonValue::isArray() const {
    return json().is_array();
}

std::size_t JsonValue::size() const {
    const Json& v = json();
    return v.is_array() || v.is_object() ? v.size() : 0;
}

const Json& JsonValue::member(std::string_view key) const {
    return jsonMember(json(), key);
}

std::optional<std::string> JsonValue::text(std::string_view key) const {
    return jsonText(json(), key);
}
std::optional<std::int64_t> JsonValue::int64(std::string_view key) const {
    return jsonInt64(json(), key);
}
std::optional<double> JsonValue::number(std::string_view key) const {
    return jsonDouble(json(), key);
}
std::optional<bool> JsonValue::boolean(std::string_view key) const {
    return jsonBool(json(), key);
}

std::string JsonValue::toText() const {
    return toJsonText(json());
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    return a.json() == b.json();
}

}  // namespace foundation
