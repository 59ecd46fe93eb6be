#include "foundation/ParsedJson.h"

#include <atomic>
#include <cstring>
#include <string>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "foundation/JsonValue.h"

namespace foundation {

namespace {

using Type = simdjson::dom::element_type;

static_assert(sizeof(ParsedJson::Element) <= sizeof(std::uintptr_t[2]),
              "JsonValue keeps a parsed element in two words");
static_assert(std::is_trivially_copyable_v<ParsedJson::Element>,
              "JsonValue copies a parsed element as plain bytes");

// A document kept for the next parse on the same thread when nobody holds it any more, so a
// reply's parse allocates nothing; one that grew past this is let go rather than kept for good.
constexpr std::size_t kSpareCapacity = std::size_t(256) << 10;

// One parser per thread keeps its buffers between texts; replies finish on the main loop and
// other texts are read on the network and image workers. It refuses texts nested past the app's
// limit itself (counted as the app counts them), which spares them a separate depth scan.
simdjson::dom::parser* threadParser() {
    thread_local simdjson::dom::parser parser(ParsedJson::kCapacity);
    thread_local const bool ready =
        parser.allocate(std::size_t(64) << 10, static_cast<std::size_t>(kMaxJsonDepth)) ==
        simdjson::SUCCESS;
    return ready ? &parser : nullptr;
}

}  // namespace

std::shared_ptr<const ParsedJson> ParsedJson::parse(std::string_view text, bool withoutNullKeys) {
    if (text.size() > kCapacity) return nullptr;
    simdjson::dom::parser* parser = threadParser();
    if (parser == nullptr) return nullptr;
    thread_local std::shared_ptr<ParsedJson> spare;
    std::shared_ptr<ParsedJson> document;
    if (spare && spare.use_count() == 1) {
        // The last other holder may have let it go on another thread (a model read from text on
        // a worker, used on the main loop): its reads come before the reuse.
        std::atomic_thread_fence(std::memory_order_acquire);
        document = spare;
        document->withoutNullKeys_ = withoutNullKeys;
    } else {
        document = std::make_shared<ParsedJson>(Token{}, withoutNullKeys);
    }
    Element root;
    const bool refused = parser->parse_into_document(document->document_, text.data(),
                                                     text.size(), /*realloc_if_needed=*/true)
                             .get(root) != simdjson::SUCCESS;
    if (document->document_.capacity() <= kSpareCapacity) {
        spare = document;
    } else if (spare == document) {
        spare.reset();
    }
    if (refused) return nullptr;
    return document;
}

std::optional<Json> ParsedJson::parseToJson(std::string_view text) {
    if (text.size() > kCapacity) return std::nullopt;
    simdjson::dom::parser* parser = threadParser();
    if (parser == nullptr) return std::nullopt;
    Element root;
    if (parser->parse(text.data(), text.size(), /*realloc_if_needed=*/true).get(root)) {
        return std::nullopt;
    }
    return toJson(root, /*withoutNullKeys=*/false);
}

ParsedJson::Element ParsedJson::root() const {
    return document_.root();
}

std::optional<ParsedJson::Element> ParsedJson::member(Element object, std::string_view key) {
    simdjson::dom::object fields;
    if (object.get(fields) != simdjson::SUCCESS) return std::nullopt;
    std::optional<Element> found;
    // A repeated key counts with its last value, as in the generic copy.
    for (simdjson::dom::key_value_pair field : fields) {
        if (field.key == key) found = field.value;
    }
    if (found && found->is_null()) return std::nullopt;
    return found;
}

JsonScalar ParsedJson::scalar(Element element) {
    switch (element.type()) {
        case Type::STRING:
            return JsonScalar::ofString(element.get_string().value_unsafe());
        case Type::INT64: {
            const std::int64_t value = element.get_int64().value_unsafe();
            if (value >= 0) return JsonScalar::ofUnsigned(static_cast<std::uint64_t>(value));
            return JsonScalar::ofSigned(value);
        }
        case Type::UINT64:
            return JsonScalar::ofUnsigned(element.get_uint64().value_unsafe());
        case Type::DOUBLE:
            return JsonScalar::ofFloat(element.get_double().value_unsafe());
        case Type::BOOL:
            return JsonScalar::ofBoolean(element.get_bool().value_unsafe());
        case Type::ARRAY:
        case Type::OBJECT:
        case Type::NULL_VALUE:
            break;
    }
    return {};
}

// The generic copy. The one value it cannot tell apart is "-0", which nlohmann's own parse keeps
// as a signed integer zero and this copy as an unsigned one; the two compare equal and write the
// same.
Json ParsedJson::toJson(Element element, bool withoutNullKeys) {
    switch (element.type()) {
        case Type::ARRAY: {
            Json array = Json::array();
            auto& items = array.get_ref<Json::array_t&>();
            const simdjson::dom::array source = element.get_array().value_unsafe();
            items.reserve(source.size());
            for (Element item : source) items.push_back(toJson(item, withoutNullKeys));
            return array;
        }
        case Type::OBJECT: {
            Json object = Json::object();
            auto& fields = object.get_ref<Json::object_t&>();
            const simdjson::dom::object source = element.get_object().value_unsafe();
            for (simdjson::dom::key_value_pair field : source) {
                // A repeated key keeps its last value, as nlohmann does; a null last value
                // removes the key when null keys are left out.
                if (withoutNullKeys && field.value.is_null()) {
                    fields.erase(std::string(field.key));
                } else {
                    fields.insert_or_assign(std::string(field.key),
                                            toJson(field.value, withoutNullKeys));
                }
            }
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
            break;
    }
    return Json(nullptr);
}

JsonValue ParsedJson::view(const std::shared_ptr<const ParsedJson>& document, Element element) {
    JsonValue value;
    value.parsed_ = document;
    std::memcpy(value.element_.words, &element, sizeof element);
    return value;
}

std::optional<ParsedJson::Element> ParsedJson::elementOf(const JsonValue& value) {
    if (!value.parsed_) return std::nullopt;
    Element element;
    std::memcpy(&element, value.element_.words, sizeof element);
    return element;
}

const std::shared_ptr<const ParsedJson>& ParsedJson::documentOf(const JsonValue& value) {
    return value.parsed_;
}

}  // namespace foundation
