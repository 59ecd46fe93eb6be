/*
 * Implements JsonValue over two representations: value_ holds a generic Json of its own, or
 * parsed_ and element_ point into a ParsedJson document shared by the values taken from it. Reads
 * on a parsed value go straight to ParsedJson. json() alone builds a generic copy, which is cached
 * in built_ through an atomic compare-and-swap so concurrent const readers share one copy. The
 * destructor and both assignments free built_ through reset(). parse() tries ParsedJson first and
 * falls back to nlohmann.
 */
#include "foundation/JsonValue.h"

#include <nlohmann/json.hpp>

#include "foundation/JsonScalar.h"
#include "foundation/ParsedJson.h"

namespace foundation {

namespace {

// A function-local static, handed out by const reference whenever there is no value to show.
const Json& nullJson() {
    static const Json null;
    return null;
}

// The scalar under `key` of a parsed object (Other when absent or not an object).
JsonScalar parsedScalar(const JsonValue& value, std::string_view key) {
    const auto element = ParsedJson::elementOf(value);
    // A default JsonScalar has kind Other, so every coercion of it answers nullopt.
    if (!element) return {};
    const auto found = ParsedJson::member(*element, key);
    return found ? ParsedJson::scalar(*found) : JsonScalar{};
}

}  // namespace

JsonValue::JsonValue() noexcept = default;
JsonValue::JsonValue(const Json& value) : value_(std::make_unique<Json>(value)) {}
JsonValue::JsonValue(Json&& value) : value_(std::make_unique<Json>(std::move(value))) {}

// The generic Json is deep-copied, while the parsed document is shared. built_ is not copied, so
// the copy builds its own generic value on demand.
JsonValue::JsonValue(const JsonValue& other)
    : value_(other.value_ ? std::make_unique<Json>(*other.value_) : nullptr),
      parsed_(other.parsed_),
      element_(other.element_) {}

// built_ is taken with exchange so that the source's reset() no longer deletes it.
JsonValue::JsonValue(JsonValue&& other) noexcept
    : value_(std::move(other.value_)),
      parsed_(std::move(other.parsed_)),
      element_(other.element_),
      built_(other.built_.exchange(nullptr)) {}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    // The copy is made into a temporary and then moved in, reusing the move assignment's cleanup.
    if (this != &other) *this = JsonValue(other);
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this != &other) {
        // Frees this value's cache and data before taking over the other's.
        reset();
        value_ = std::move(other.value_);
        parsed_ = std::move(other.parsed_);
        element_ = other.element_;
        built_.store(other.built_.exchange(nullptr));
    }
    return *this;
}

JsonValue::~JsonValue() {
    reset();
}

void JsonValue::reset() noexcept {
    // built_ is an owning raw pointer; besides this delete, only mutableJson() passes it on,
    // handing it to value_.
    delete built_.exchange(nullptr);
    value_.reset();
    parsed_.reset();
    element_ = {};
}

bool JsonValue::parse(std::string_view text, JsonValue& out, NullKeys nullKeys) {
    out.reset();
    const bool withoutNullKeys = nullKeys == NullKeys::Remove;
    if (auto document = ParsedJson::parse(text, withoutNullKeys)) {
        // The result views the document's root, keeping the document alive through the shared
        // pointer.
        out = ParsedJson::view(document, document->root());
        return true;
    }
    // What simdjson refuses, nlohmann reads (or refuses) as parseJson does.
    Json generic;
    if (!parseJson(text, generic)) return false;
    // Null keys are removed on this path too, so both parsers give the same reading.
    if (withoutNullKeys) generic = removingNullKeys(std::move(generic));
    out = JsonValue(std::move(generic));
    return true;
}

const Json& JsonValue::json() const {
    if (value_) return *value_;
    const auto element = ParsedJson::elementOf(*this);
    if (!element) return nullJson();
    // Acquire pairs with the acq_rel exchange below, so a reader that sees the pointer also sees a
    // fully built Json.
    if (Json* built = built_.load(std::memory_order_acquire)) return *built;
    auto fresh = std::make_unique<Json>(ParsedJson::toJson(*element, parsed_->withoutNullKeys()));
    Json* expected = nullptr;
    // Two readers building at once keep the first one's value.
    if (built_.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel)) {
        // The winner hands ownership to built_. A loser's fresh copy is destroyed, and expected
        // then holds the winner's pointer.
        return *fresh.release();
    }
    return *expected;
}

Json& JsonValue::mutableJson() {
    if (parsed_) {
        // json() makes sure built_ holds the generic copy. Ownership then moves into value_, and
        // the parsed view is dropped, so edits never reach the shared document. References that
        // json() returned earlier stay valid.
        json();
        value_.reset(built_.exchange(nullptr));
        parsed_.reset();
        element_ = {};
    }
    if (!value_) value_ = std::make_unique<Json>();
    return *value_;
}

bool JsonValue::isNull() const {
    if (const auto element = ParsedJson::elementOf(*this)) return element->is_null();
    return json().is_null();
}

bool JsonValue::isObject() const {
    if (const auto element = ParsedJson::elementOf(*this)) {
        return element->type() == simdjson::dom::element_type::OBJECT;
    }
    return json().is_object();
}

bool JsonValue::isArray() const {
    if (const auto element = ParsedJson::elementOf(*this)) {
        return element->type() == simdjson::dom::element_type::ARRAY;
    }
    return json().is_array();
}

std::size_t JsonValue::size() const {
    if (const auto element = ParsedJson::elementOf(*this)) {
        simdjson::dom::array items;
        if (element->get(items) == simdjson::SUCCESS) return items.size();
        // An object's entries are its distinct keys (less the null ones): the generic copy
        // counts them.
        if (element->type() != simdjson::dom::element_type::OBJECT) return 0;
    }
    // For an object this builds the generic copy once and caches it.
    const Json& v = json();
    return v.is_array() || v.is_object() ? v.size() : 0;
}

const Json& JsonValue::member(std::string_view key) const {
    return jsonMember(json(), key);
}

JsonValue JsonValue::value(std::string_view key) const {
    if (const auto element = ParsedJson::elementOf(*this)) {
        const auto found = ParsedJson::member(*element, key);
        return found ? ParsedJson::view(parsed_, *found) : JsonValue();
    }
    const Json& found = member(key);
    // An explicit null member and a missing key both give an empty value.
    return found.is_null() ? JsonValue() : JsonValue(found);
}

std::optional<std::string> JsonValue::text(std::string_view key) const {
    if (parsed_) return parsedScalar(*this, key).text();
    return jsonText(json(), key);
}
std::optional<std::int64_t> JsonValue::int64(std::string_view key) const {
    if (parsed_) return parsedScalar(*this, key).int64();
    return jsonInt64(json(), key);
}
std::optional<double> JsonValue::number(std::string_view key) const {
    if (parsed_) return parsedScalar(*this, key).number();
    return jsonDouble(json(), key);
}
std::optional<bool> JsonValue::boolean(std::string_view key) const {
    if (parsed_) return parsedScalar(*this, key).flag();
    return jsonBool(json(), key);
}

std::string JsonValue::toText() const {
    return toJsonText(json());
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    // Both sides are compared in generic form, so a parsed value and a generic value of the same
    // JSON compare equal.
    return a.json() == b.json();
}

}  // namespace foundation
