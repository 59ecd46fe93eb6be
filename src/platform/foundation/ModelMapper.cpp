/*
 * Maps JSON to and from C++ model structs described by a ModelType, a table of FieldSpecs that
 * each give a key, aliases, a FieldKind and a locate() that turns a model's address into the
 * member's address. Reader walks a generic Json or OrderedJson tree. ParsedReader walks the
 * parser's own document and relies on the flat key table that makeType builds: keys, keyBegin
 * ranges and sameKey chains. Writer rebuilds objects from the same specs. Nested models and
 * vectors go through NestedOps. The public entry points catch exceptions and report false, or
 * reset an array, instead of throwing.
 */
#include "foundation/ModelMapper.h"

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "foundation/JsonScalar.h"
#include "foundation/ParsedJson.h"

namespace foundation {

namespace {

using FieldKind = ModelMapper::FieldKind;
using FieldSpec = ModelMapper::FieldSpec;
using ModelType = ModelMapper::ModelType;
using NestedOps = ModelMapper::NestedOps;

// The value a field reads: its main key, else the first alias, skipping nulls.
template <class J>
const J* lookup(const typename J::object_t& object, const FieldSpec& field) {
    // The main key wins over every alias, and a null counts as absent, so {"uid":null,"userId":5}
    // with alias "userId" yields 5; nullptr leaves the member at whatever it held.
    auto it = object.find(field.key);
    if (it != object.end() && !it->second.is_null()) return &it->second;
    for (const std::string& alias : field.aliases) {
        it = object.find(alias);
        if (it != object.end() && !it->second.is_null()) return &it->second;
    }
    return nullptr;
}

// Reads models from a Json (Move: texts and raw values may be moved out of it) or from an
// OrderedJson (always copied).
template <class J, bool Move>
struct Reader {
    // Returns false only when the value is not an object; missing keys and values that fail
    // coercion leave their members unchanged rather than failing the model.
    static bool model(const ModelType& type, void* model, const J& json) {
        const auto* object = json.template get_ptr<const typename J::object_t*>();
        if (object == nullptr) return false;
        for (const FieldSpec& field : type.fields) {
            const J* value = lookup<J>(*object, field);
            if (value != nullptr) readField(field, field.locate(model), *value);
        }
        return true;
    }

    // A non-array leaves the vector untouched, and non-object elements are skipped, so [{...}, 3,
    // {...}] appends two models.
    static void elements(const NestedOps& ops, void* vector, const J& json) {
        const auto* array = json.template get_ptr<const typename J::array_t*>();
        if (array == nullptr) return;
        const ModelType& type = ops.type();
        for (const J& element : *array) {
            if (element.is_object()) model(type, ops.append(vector), element);
        }
    }

    static void readField(const FieldSpec& field, void* member, const J& value) {
        switch (field.kind) {
            case FieldKind::Text: {
                auto& text = *static_cast<std::optional<std::string>*>(member);
                // The move path steals the string buffer from the caller's tree through
                // const_cast; only readModel and readArray with moveValues set use it, so the
                // source must be one the caller no longer needs.
                if constexpr (Move) {
                    if (auto* s = const_cast<J&>(value).template get_ptr<typename J::string_t*>()) {
                        text = std::move(*s);
                        break;
                    }
                }
                // Non-strings and the copying path go through coerceText; a value it rejects keeps
                // the optional as it was.
                if (auto coerced = coerceText(value)) text = std::move(*coerced);
                break;
            }
            case FieldKind::Int64:
                if (auto coerced = coerceInt64(value))
                    *static_cast<std::int64_t*>(member) = *coerced;
                break;
            case FieldKind::Int32:
                if (auto coerced = coerceInt32(value))
                    *static_cast<std::int32_t*>(member) = *coerced;
                break;
            case FieldKind::Double:
                if (auto coerced = coerceDouble(value)) *static_cast<double*>(member) = *coerced;
                break;
            case FieldKind::Bool:
                if (auto coerced = coerceBool(value)) *static_cast<bool*>(member) = *coerced;
                break;
            case FieldKind::Raw: {
                auto& raw = *static_cast<JsonValue*>(member);
                if constexpr (Move) {
                    // The whole subtree is moved out of the source, which keeps only a moved-from
                    // value.
                    raw = JsonValue(std::move(const_cast<J&>(value)));
                } else {
                    raw = JsonValue(Json(value));
                }
                break;
            }
            // Only an object is read into a nested model; for any other type prepare is not called
            // and the member stays as it was.
            case FieldKind::Model:
                if (value.is_object())
                    model(field.nested->type(), field.nested->prepare(member), value);
                break;
            case FieldKind::ModelArray:
                if (value.is_array()) elements(*field.nested, field.nested->prepare(member), value);
                break;
        }
    }
};

// Reads models straight from a parsed document, as Reader reads the generic copy of the same
// text: a key given twice counts with its last value, a null value is absent (so a field falls
// back to its aliases), and scalars go through the same coercion table.
class ParsedReader {
public:
    using Element = ParsedJson::Element;

    // Holds only a reference to the caller's shared pointer, so a reader must not outlive it;
    // readModel and readArray build and use it within one expression.
    explicit ParsedReader(const std::shared_ptr<const ParsedJson>& document)
        : document_(document) {}

    // Which declared key the member at each place of the previous record had: the records of
    // a list repeat their keys in the same order, so each key is then matched by one compare
    // instead of a search through every declared key.
    struct KeyCache {
        // The key of the member found at one position of the last record, and the index of its
        // declared key entry, or keyCount for an undeclared key.
        struct Place {
            std::string_view key;  // valid as long as the document
            std::size_t entry = 0;
        };
        std::vector<Place> places;
    };

    // First collects, in one pass, the last value of every declared key, then gives each field its
    // first non-null value in key order. A key given twice is overwritten by its later value,
    // which is the same result the generic tree gives.
    bool model(const ModelType& type, void* model, Element json, KeyCache* cache = nullptr) const {
        simdjson::dom::object object;
        if (json.get(object) != simdjson::SUCCESS) return false;
        // The last value of every key the fields read, from one pass over the object. A value
        // is read only where `seen` says it was written, so the slots need no initialising.
        const std::size_t keyCount = type.keys.size();
        // Types with up to 64 keys use stack arrays; larger ones allocate both arrays on the heap.
        constexpr std::size_t kInline = 64;
        // The empty constructor of the union stops 64 Elements being built on every call; slots
        // are written before they are read, guarded by seen.
        union Slot {
            Slot() {}
            Element value;
        };
        Slot inlineValues[kInline];
        bool inlineSeen[kInline];
        std::unique_ptr<Slot[]> heapValues;
        std::unique_ptr<bool[]> heapSeen;
        Slot* values = inlineValues;
        bool* seen = inlineSeen;
        if (keyCount > kInline) {
            heapValues = std::make_unique<Slot[]>(keyCount);
            heapSeen = std::make_unique<bool[]>(keyCount);
            values = heapValues.get();
            seen = heapSeen.get();
        }
        // Clears only the first keyCount flags, the only ones the loops below touch.
        std::memset(seen, 0, keyCount);
        std::size_t place = 0;
        for (simdjson::dom::key_value_pair member : object) {
            const std::string_view key = member.key;
            std::size_t entry = keyCount;
            // A hit needs the same key text at the same position. For records that each list "id"
            // then "name", every member after the first record costs one compare.
            if (cache != nullptr && place < cache->places.size() &&
                cache->places[place].key == key) {
                entry = cache->places[place].entry;
            } else {
                // The linear search stops at the first matching entry, so the sameKey chain that
                // starts there reaches every later entry with that text. A miss is cached too,
                // even for an undeclared key, so the next record skips the search.
                for (std::size_t k = 0; k < keyCount; ++k) {
                    if (type.keys[k].key == key) {
                        entry = k;
                        break;
                    }
                }
                if (cache != nullptr) {
                    if (place >= cache->places.size()) cache->places.resize(place + 1);
                    cache->places[place] = {key, entry};
                }
            }
            // One key text declared by several fields (one field's alias and another's main key)
            // is stored in each of their entries; the chain ends at keyCount.
            for (std::size_t k = entry; k < keyCount; k = type.keys[k].sameKey) {
                values[k].value = member.value;
                seen[k] = true;
            }
            ++place;
        }
        // keyBegin[f] to keyBegin[f+1] covers field f's main key and then its aliases, so taking
        // the first seen non-null value matches lookup's order.
        for (std::size_t f = 0; f < type.fields.size(); ++f) {
            for (std::size_t k = type.keyBegin[f]; k < type.keyBegin[f + 1]; ++k) {
                if (seen[k] && !values[k].value.is_null()) {
                    const FieldSpec& field = type.fields[f];
                    readField(field, field.locate(model), values[k].value);
                    break;
                }
            }
        }
        return true;
    }

    // Reserves room for every element even though non-object elements are skipped; one cache is
    // shared by all records of the list.
    void elements(const NestedOps& ops, void* vector, Element json) const {
        simdjson::dom::array array;
        if (json.get(array) != simdjson::SUCCESS) return;
        const ModelType& type = ops.type();
        ops.reserve(vector, array.size());
        KeyCache cache;
        for (Element element : array) {
            if (element.type() == simdjson::dom::element_type::OBJECT) {
                model(type, ops.append(vector), element, &cache);
            }
        }
    }

private:
    void readField(const FieldSpec& field, void* member, Element value) const {
        using Type = simdjson::dom::element_type;
        switch (field.kind) {
            case FieldKind::Text: {
                auto& text = *static_cast<std::optional<std::string>*>(member);
                // The string is copied out of the document; other types go through the shared
                // scalar coercion.
                if (value.type() == Type::STRING) {
                    text.emplace(value.get_string().value_unsafe());
                } else if (auto coerced = ParsedJson::scalar(value).text()) {
                    text = std::move(*coerced);
                }
                break;
            }
            case FieldKind::Int64:
                if (auto coerced = ParsedJson::scalar(value).int64())
                    *static_cast<std::int64_t*>(member) = *coerced;
                break;
            case FieldKind::Int32:
                if (auto coerced = ParsedJson::scalar(value).int32())
                    *static_cast<std::int32_t*>(member) = *coerced;
                break;
            case FieldKind::Double:
                if (auto coerced = ParsedJson::scalar(value).number())
                    *static_cast<double*>(member) = *coerced;
                break;
            case FieldKind::Bool:
                if (auto coerced = ParsedJson::scalar(value).flag())
                    *static_cast<bool*>(member) = *coerced;
                break;
            case FieldKind::Raw:
                *static_cast<JsonValue*>(member) = ParsedJson::view(document_, value);
                break;
            case FieldKind::Model:
                if (value.type() == Type::OBJECT)
                    model(field.nested->type(), field.nested->prepare(member), value);
                break;
            case FieldKind::ModelArray:
                if (value.type() == Type::ARRAY)
                    elements(*field.nested, field.nested->prepare(member), value);
                break;
        }
    }

    const std::shared_ptr<const ParsedJson>& document_;
};

template <class J>
struct Writer {
    // Replaces out with a new object. Numbers and bools are always written; empty texts, null raw
    // values and absent nested members are left out.
    static void model(const ModelType& type, const void* model, J& out) {
        out = J::object();
        auto& object = *out.template get_ptr<typename J::object_t*>();
        for (const FieldSpec& field : type.fields) {
            // locate() only computes an address; the member is not modified.
            const void* member = field.locate(const_cast<void*>(model));
            writeField(field, member, object);
        }
    }

    // Replaces out with an array holding one object for each of the ops.count elements, in index
    // order.
    static void elements(const NestedOps& ops, const void* vector, J& out) {
        out = J::array();
        auto& array = *out.template get_ptr<typename J::array_t*>();
        const ModelType& type = ops.type();
        const std::size_t count = ops.count(vector);
        array.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            J element;
            model(type, ops.element(vector, i), element);
            array.push_back(std::move(element));
        }
    }

    static void writeField(const FieldSpec& field, const void* member,
                           typename J::object_t& object) {
        switch (field.kind) {
            case FieldKind::Text: {
                const auto& text = *static_cast<const std::optional<std::string>*>(member);
                // emplace does not replace a key that is already there, so when two fields share a
                // key the one declared first is written.
                if (text) object.emplace(field.key, *text);
                break;
            }
            case FieldKind::Int64:
                object.emplace(field.key, *static_cast<const std::int64_t*>(member));
                break;
            case FieldKind::Int32:
                object.emplace(field.key, *static_cast<const std::int32_t*>(member));
                break;
            case FieldKind::Double:
                object.emplace(field.key, *static_cast<const double*>(member));
                break;
            case FieldKind::Bool:
                object.emplace(field.key, *static_cast<const bool*>(member));
                break;
            case FieldKind::Raw: {
                const Json& raw = static_cast<const JsonValue*>(member)->json();
                if (!raw.is_null()) object.emplace(field.key, J(raw));
                break;
            }
            case FieldKind::Model:
                // present yields null for an absent nested member, and then the key is omitted
                // rather than written as null.
                if (const void* nested = field.nested->present(member)) {
                    J child;
                    model(field.nested->type(), nested, child);
                    object.emplace(field.key, std::move(child));
                }
                break;
            case FieldKind::ModelArray:
                if (const void* vector = field.nested->present(member)) {
                    J child;
                    elements(*field.nested, vector, child);
                    object.emplace(field.key, std::move(child));
                }
                break;
        }
    }
};

}  // namespace

// Any exception from coercion or allocation turns into false; fields read before the throw keep
// their new values.
bool ModelMapper::readModel(const ModelType& type, void* model, const Json& json, bool moveValues) {
    try {
        return moveValues ? Reader<Json, true>::model(type, model, json)
                          : Reader<Json, false>::model(type, model, json);
    } catch (const std::exception&) {
        return false;
    }
}

bool ModelMapper::readModel(const ModelType& type, void* model, const OrderedJson& json) {
    try {
        return Reader<OrderedJson, false>::model(type, model, json);
    } catch (const std::exception&) {
        return false;
    }
}

// A JsonValue without a parsed document behind it falls back to the generic tree, copied because
// the source is const.
bool ModelMapper::readModel(const ModelType& type, void* model, const JsonValue& json) {
    const auto element = ParsedJson::elementOf(json);
    if (!element) return readModel(type, model, json.json(), false);
    try {
        return ParsedReader(ParsedJson::documentOf(json)).model(type, model, *element);
    } catch (const std::exception&) {
        return false;
    }
}

// Text that does not parse returns false with the model untouched.
bool ModelMapper::readModelText(const ModelType& type, void* model, std::string_view text) {
    // Mapped from the parser's own document, as replies are: no generic tree is built for a
    // text that is read once (a room line, a pushed payload).
    JsonValue json;
    if (!JsonValue::parse(text, json)) return false;
    return readModel(type, model, json);
}

void ModelMapper::readArray(const NestedOps& ops, void* vector, const Json& json, bool moveValues) {
    try {
        if (moveValues) {
            Reader<Json, true>::elements(ops, vector, json);
        } else {
            Reader<Json, false>::elements(ops, vector, json);
        }
    } catch (const std::exception&) {
        ops.prepare(vector);  // nothing half-read is handed out
    }
}

void ModelMapper::readArray(const NestedOps& ops, void* vector, const JsonValue& json) {
    const auto element = ParsedJson::elementOf(json);
    if (!element) {
        readArray(ops, vector, json.json(), false);
        return;
    }
    try {
        ParsedReader(ParsedJson::documentOf(json)).elements(ops, vector, *element);
    } catch (const std::exception&) {
        ops.prepare(vector);  // nothing half-read is handed out
    }
}

// Example: field 0 has key "id" and alias "uid", and field 1 has key "uid". Then keys holds id(0),
// uid(0), uid(1), keyBegin is [0,2,3], and sameKey is 3, 2, 3, so a member "uid" found at entry 1
// reaches both fields.
ModelMapper::ModelType ModelMapper::makeType(std::vector<FieldSpec> fields) {
    ModelType type;
    type.fields = std::move(fields);
    for (std::size_t f = 0; f < type.fields.size(); ++f) {
        const FieldSpec& field = type.fields[f];
        type.keyBegin.push_back(type.keys.size());
        type.keys.push_back({field.key, f, 0});
        for (const std::string& alias : field.aliases) type.keys.push_back({alias, f, 0});
    }
    type.keyBegin.push_back(type.keys.size());
    for (std::size_t k = 0; k < type.keys.size(); ++k) {
        std::size_t next = k + 1;
        while (next < type.keys.size() && type.keys[next].key != type.keys[k].key) ++next;
        type.keys[k].sameKey = next;
    }
    return type;
}

void ModelMapper::writeModel(const ModelType& type, const void* model, Json& out) {
    Writer<Json>::model(type, model, out);
}

void ModelMapper::writeModel(const ModelType& type, const void* model, OrderedJson& out) {
    Writer<OrderedJson>::model(type, model, out);
}

void ModelMapper::writeArray(const NestedOps& ops, const void* vector, Json& out) {
    Writer<Json>::elements(ops, vector, out);
}

void ModelMapper::writeArray(const NestedOps& ops, const void* vector, OrderedJson& out) {
    Writer<OrderedJson>::elements(ops, vector, out);
}

// Goes through OrderedJson so the text lists keys in field declaration order.
std::string ModelMapper::writeModelText(const ModelType& type, const void* model,
                                        JsonEscaping escaping) {
    OrderedJson out;
    Writer<OrderedJson>::model(type, model, out);
    return foundation::toJsonText(out, escaping);
}

}  // namespace foundation
