#pragma once

// ModelMapper: maps JSON dictionaries onto plain model structs and back.
//
// A model declares its fields once, in a static `describe` function: wire key and member
// pointer; the member's C++ type picks the field kind. From that one list the mapper derives
// from-JSON, to-JSON and, for request models, the parameter dictionary.
//
//     #include "foundation/ModelMapper.h"
//
//     struct TagModel {
//         std::optional<std::string> tagId;
//         std::optional<std::string> tagName;
//         static void describe(foundation::ModelMapper::Fields<TagModel>& f) {
//             f.field("id", &TagModel::tagId).alias("tagId");  // reads "id", else "tagId"
//             f.field("tagName", &TagModel::tagName);
//         }
//     };
//
//     struct UserBaseInfo {
//         std::optional<std::string> userId;  // absent and "" stay distinct
//         std::int64_t level = 0;
//         bool isFollowed = false;
//         static void describe(foundation::ModelMapper::Fields<UserBaseInfo>& f) {
//             f.field("userId", &UserBaseInfo::userId);
//             f.field("level", &UserBaseInfo::level);
//             f.field("isFollowed", &UserBaseInfo::isFollowed);
//         }
//     };
//
//     struct UserInfo : UserBaseInfo {
//         double evaluateValue = 0;
//         std::vector<TagModel> tags;          // typed model array
//         foundation::JsonValue extra;         // raw JSON, kept as received
//         static void describe(foundation::ModelMapper::Fields<UserInfo>& f) {
//             f.base<UserBaseInfo>();          // the base's fields first, in its order
//             f.field("evaluateValue", &UserInfo::evaluateValue);
//             f.field("tags", &UserInfo::tags);
//             f.field("extra", &UserInfo::extra);
//         }
//     };
//
//     std::optional<UserInfo> user = ModelMapper::fromJson<UserInfo>(json);  // nullopt: no object
//     std::vector<TagModel> tags = ModelMapper::arrayFromJson<TagModel>(list);
//     std::string body = ModelMapper::toJsonText(*user);      // {"userId":"7","level":3,...}
//     OrderedJson params = ModelMapper::parameters(request);  // needs <nlohmann/json.hpp>
//
// Field kinds (the member type decides):
//
// clang-format off
// | Member type                       | from JSON                         | to JSON               |
// |-----------------------------------|-----------------------------------|-----------------------|
// | std::optional<std::string>        | coerced text                      | omitted when nullopt; |
// |                                   |                                   | "" is written         |
// | std::int64_t, std::int32_t        | coerced integer                   | always written        |
// | double                            | coerced number                    | always written        |
// | bool                              | coerced boolean                   | always, true/false    |
// | foundation::JsonValue             | any non-null value, as received   | omitted when null     |
// | Model (a struct, nested)          | from an object                    | always, an object     |
// | std::optional<Model>              | from an object                    | omitted when nullopt  |
// | std::vector<Model>                | the object elements of an array;  | always, an array      |
// |                                   | other elements are skipped        |                       |
// | std::optional<std::vector<Model>> | as above                          | omitted when nullopt  |
// clang-format on
//
// Coercion of scalars follows the one table in foundation/Json.h (number -> text, numeric text ->
// number, booleans from numbers and "true"/"false"/"1"/"0"). Beyond it:
// - A value of the wrong shape (an object where a number is expected, a text where a model is
//   expected, ...) or JSON null leaves the field at its default. Unknown keys are ignored; missing
//   keys keep the defaults. A non-object input gives std::nullopt (fromJson) or false (assign).
// - A nested model struct without a `describe` function is an empty record: it accepts any
//   object, ignoring its keys, and is written as {}.
// - Key remap: the key given to field() is the wire key ("id" for a member named giftId). Extra
//   keys accepted on input are added with .alias(...); the main key wins when both are present and
//   the main key is always the one written.
// - Inheritance: f.base<Base>() (call it first) copies the base's fields, in order. Declaring a key
//   that is already declared (a derived model re-declaring a base field) replaces the earlier
//   declaration in its place, so no key is ever written twice.
// - A derived model must declare its own describe(Fields<Derived>&); one inherited from the base
//   is rejected at compile time rather than silently dropping the derived fields.
// - Nothing throws; all entry points are safe on any input.
//
// Order: to-JSON output and parameter dictionaries are OrderedJson (nlohmann::ordered_json), so
// the keys appear in declaration order (base fields first) in the request body text. Ask for
// toJson<Json>(model) to get a sorted `Json` dictionary instead (e.g. to store in the defaults).
//
// This header needs only <nlohmann/json_fwd.hpp>. The functions returning a JSON value by value
// (toJson, parameters, arrayToJson) are used from .cpp files that include <nlohmann/json.hpp>;
// everything else (fromJson, arrayFromJson, toJsonText, toJson(model, out)) works without it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/Json.h"
#include "foundation/JsonValue.h"

namespace foundation {

namespace model_mapper_detail {
template <class M>
struct FieldTraits;
}  // namespace model_mapper_detail

class ModelMapper {
public:
    enum class FieldKind : std::uint8_t {
        Text,
        Int64,
        Int32,
        Double,
        Bool,
        Raw,
        Model,
        ModelArray
    };

    struct ModelType;

    // How the mapper reaches a nested model or a model array without knowing its type.
    struct NestedOps {
        const ModelType& (*type)();
        // Readies the member for fresh content (a new model, an emptied vector) and returns the
        // model or the vector to fill.
        void* (*prepare)(void* member);
        // The model or vector to write; nullptr when an optional member is empty.
        const void* (*present)(const void* member);
        // Vector access (model arrays only).
        void* (*append)(void* vector);
        std::size_t (*count)(const void* vector);
        const void* (*element)(const void* vector, std::size_t index);
        void (*reserve)(void* vector, std::size_t count);
    };

    // One declared field. `locate` turns a pointer to the model into a pointer to the member.
    struct FieldSpec {
        std::string key;
        std::vector<std::string> aliases;
        FieldKind kind = FieldKind::Text;
        std::function<void*(void*)> locate;
        const NestedOps* nested = nullptr;
    };

    // One key a field reads.
    struct KeyEntry {
        std::string key;
        std::size_t field = 0;
        // The next entry of the same key (two fields may read one key); keys.size() for none.
        std::size_t sameKey = 0;
    };

    // The descriptor of one model type: its fields in declaration order, and every key they
    // read, field by field (each field's main key, then its aliases in order): field i reads
    // keys[keyBegin[i]] to keys[keyBegin[i + 1] - 1].
    struct ModelType {
        std::vector<FieldSpec> fields;
        std::vector<KeyEntry> keys;
        std::vector<std::size_t> keyBegin;
    };

    template <class T>
    class Fields;

    // The descriptor of T, built once from T::describe (thread-safe).
    template <class T>
    static const ModelType& typeOf();

    // --- JSON to models ---

    // A new model from a JSON object; std::nullopt for anything else.
    template <class T>
    static std::optional<T> fromJson(const Json& json) {
        T model{};
        if (!readModel(typeOf<T>(), &model, json, false)) return std::nullopt;
        return model;
    }
    // The same, moving texts and raw values out of `json` (left in a valid but unspecified state)
    // instead of copying them: for a reply that is mapped once and then dropped.
    template <class T>
    static std::optional<T> fromJson(Json&& json) {
        T model{};
        if (!readModel(typeOf<T>(), &model, json, true)) return std::nullopt;
        return model;
    }
    template <class T>
    static std::optional<T> fromJson(const OrderedJson& json) {
        T model{};
        if (!readModel(typeOf<T>(), &model, json)) return std::nullopt;
        return model;
    }
    // From a JsonValue. One that shows a parsed text (JsonValue::parse) is mapped straight from
    // the parser's document, and its raw fields share that document instead of copying.
    template <class T>
    static std::optional<T> fromJson(const JsonValue& json) {
        T model{};
        if (!readModel(typeOf<T>(), &model, json)) return std::nullopt;
        return model;
    }
    // From JSON text; std::nullopt for malformed text or a text that is not an object.
    template <class T>
    static std::optional<T> fromJsonText(std::string_view text) {
        T model{};
        if (!readModelText(typeOf<T>(), &model, text)) return std::nullopt;
        return model;
    }
    // Maps onto an existing model: keys present overwrite, missing keys keep the current values.
    // False (and the model untouched) when `json` is not an object.
    template <class T>
    static bool assign(T& model, const Json& json) {
        return readModel(typeOf<T>(), &model, json, false);
    }
    // The object elements of a JSON array, mapped in order; other elements are skipped, and a
    // value that is not an array gives an empty vector.
    template <class T>
    static std::vector<T> arrayFromJson(const Json& json) {
        std::vector<T> models;
        readArray(*vectorOps<T>(), &models, json, false);
        return models;
    }
    // The same, moving texts and raw values out of `json`.
    template <class T>
    static std::vector<T> arrayFromJson(Json&& json) {
        std::vector<T> models;
        readArray(*vectorOps<T>(), &models, json, true);
        return models;
    }
    // The same from a JsonValue (a parsed one is read straight from its document).
    template <class T>
    static std::vector<T> arrayFromJson(const JsonValue& json) {
        std::vector<T> models;
        readArray(*vectorOps<T>(), &models, json);
        return models;
    }

    // --- models to JSON ---

    // The model as a JSON object, keys in declaration order (J = Json gives a sorted dictionary).
    template <class J = OrderedJson, class T>
    static J toJson(const T& model) {
        J out;
        writeModel(typeOf<T>(), &model, out);
        return out;
    }
    // The same into an existing value (replaced by the object); usable without the full header.
    template <class T>
    static void toJson(const T& model, OrderedJson& out) {
        writeModel(typeOf<T>(), &model, out);
    }
    template <class T>
    static void toJson(const T& model, Json& out) {
        writeModel(typeOf<T>(), &model, out);
    }
    // Compact JSON text of the model, keys in declaration order.
    template <class T>
    static std::string toJsonText(const T& model, JsonEscaping escaping = JsonEscaping::Minimal) {
        return writeModelText(typeOf<T>(), &model, escaping);
    }
    // A request model's parameter dictionary: its declared fields in order, absent values left out,
    // scalars always present. The server client adds paging keys to it and sends its text.
    template <class J = OrderedJson, class T>
    static J parameters(const T& request) {
        return toJson<J>(request);
    }
    // A JSON array with one object per model.
    template <class J = OrderedJson, class T>
    static J arrayToJson(const std::vector<T>& models) {
        J out;
        writeArray(*vectorOps<T>(), &models, out);
        return out;
    }

private:
    template <class T>
    static const NestedOps* vectorOps() {
        return model_mapper_detail::FieldTraits<std::vector<T>>::ops();
    }

    static bool readModel(const ModelType& type, void* model, const Json& json, bool moveValues);
    static bool readModel(const ModelType& type, void* model, const OrderedJson& json);
    static bool readModel(const ModelType& type, void* model, const JsonValue& json);
    static bool readModelText(const ModelType& type, void* model, std::string_view text);
    static void readArray(const NestedOps& ops, void* vector, const Json& json, bool moveValues);
    static void readArray(const NestedOps& ops, void* vector, const JsonValue& json);
    static ModelType makeType(std::vector<FieldSpec> fields);
    static void writeModel(const ModelType& type, const void* model, Json& out);
    static void writeModel(const ModelType& type, const void* model, OrderedJson& out);
    static void writeArray(const NestedOps& ops, const void* vector, Json& out);
    static void writeArray(const NestedOps& ops, const void* vector, OrderedJson& out);
    static std::string writeModelText(const ModelType& type, const void* model,
                                      JsonEscaping escaping);
};

// The builder handed to T::describe.
template <class T>
class ModelMapper::Fields {
public:
    // Returned by field(): lets a declaration accept further wire keys.
    class Field {
    public:
        // Another key read when the main key is missing (or null). Aliases are tried in order.
        Field& alias(std::string key) {
            owner_->specs_[index_].aliases.push_back(std::move(key));
            return *this;
        }

    private:
        friend class Fields;
        Field(Fields* owner, std::size_t index) : owner_(owner), index_(index) {}
        Fields* owner_;
        std::size_t index_;
    };

    // Declares a member of T (or of one of its bases) under a wire key.
    template <class C, class M>
    Field field(std::string key, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the model or its bases");
        using Traits = model_mapper_detail::FieldTraits<M>;
        FieldSpec spec;
        spec.key = std::move(key);
        spec.kind = Traits::kind;
        spec.nested = Traits::ops();
        spec.locate = [member](void* model) -> void* { return &(static_cast<T*>(model)->*member); };
        return add(std::move(spec));
    }

    // Copies the fields of a base model, in its order. Call it before declaring T's own fields.
    template <class B>
    void base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B must be a base of T");
        for (const FieldSpec& inherited : ModelMapper::typeOf<B>().fields) {
            FieldSpec spec = inherited;
            spec.locate = [inner = inherited.locate](void* model) -> void* {
                return inner(static_cast<B*>(static_cast<T*>(model)));
            };
            add(std::move(spec));
        }
    }

private:
    friend class ModelMapper;

    Field add(FieldSpec spec) {
        for (std::size_t i = 0; i < specs_.size(); ++i) {
            if (specs_[i].key == spec.key) {
                specs_[i] = std::move(spec);
                return Field(this, i);
            }
        }
        specs_.push_back(std::move(spec));
        return Field(this, specs_.size() - 1);
    }

    std::vector<FieldSpec> specs_;
};

namespace model_mapper_detail {

template <class M>
inline constexpr bool kUnsupported = false;

template <class M>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

template <class M>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

// A struct the mapper treats as a (nested) model.
template <class U>
concept MappedModel =
    std::is_class_v<U> && !std::is_same_v<U, std::string> && !std::is_same_v<U, JsonValue> &&
    !std::is_same_v<U, Json> && !std::is_same_v<U, OrderedJson> && !IsOptional<U>::value &&
    !IsVector<U>::value && std::is_default_constructible_v<U>;

using Kind = ModelMapper::FieldKind;
using Ops = ModelMapper::NestedOps;

template <class M>
struct FieldTraits {
    static_assert(kUnsupported<M>,
                  "unsupported field type: use std::optional<std::string>, std::int64_t, "
                  "std::int32_t, double, bool, foundation::JsonValue, a model struct, "
                  "std::optional<Model>, std::vector<Model> or std::optional<std::vector<Model>>");
};

template <Kind K>
struct ScalarTraits {
    static constexpr Kind kind = K;
    static const Ops* ops() { return nullptr; }
};

template <>
struct FieldTraits<std::optional<std::string>> : ScalarTraits<Kind::Text> {};
template <>
struct FieldTraits<std::int64_t> : ScalarTraits<Kind::Int64> {};
template <>
struct FieldTraits<std::int32_t> : ScalarTraits<Kind::Int32> {};
template <>
struct FieldTraits<double> : ScalarTraits<Kind::Double> {};
template <>
struct FieldTraits<bool> : ScalarTraits<Kind::Bool> {};
template <>
struct FieldTraits<JsonValue> : ScalarTraits<Kind::Raw> {};

template <MappedModel U>
struct FieldTraits<U> {
    static constexpr Kind kind = Kind::Model;
    static void* prepare(void* member) {
        U& model = *static_cast<U*>(member);
        model = U{};
        return &model;
    }
    static const void* present(const void* member) { return member; }
    static const Ops* ops() {
        static constexpr Ops table{
            &ModelMapper::typeOf<U>, &prepare, &present, nullptr, nullptr, nullptr, nullptr};
        return &table;
    }
};

template <MappedModel U>
struct FieldTraits<std::optional<U>> {
    static constexpr Kind kind = Kind::Model;
    static void* prepare(void* member) {
        return &static_cast<std::optional<U>*>(member)->emplace();
    }
    static const void* present(const void* member) {
        const auto& model = *static_cast<const std::optional<U>*>(member);
        return model ? &*model : nullptr;
    }
    static const Ops* ops() {
        static constexpr Ops table{
            &ModelMapper::typeOf<U>, &prepare, &present, nullptr, nullptr, nullptr, nullptr};
        return &table;
    }
};

template <class U>
struct VectorAccess {
    static void* append(void* vector) {
        return &static_cast<std::vector<U>*>(vector)->emplace_back();
    }
    static std::size_t count(const void* vector) {
        return static_cast<const std::vector<U>*>(vector)->size();
    }
    static const void* element(const void* vector, std::size_t index) {
        return &(*static_cast<const std::vector<U>*>(vector))[index];
    }
    static void reserve(void* vector, std::size_t count) {
        static_cast<std::vector<U>*>(vector)->reserve(count);
    }
};

template <MappedModel U>
struct FieldTraits<std::vector<U>> {
    static constexpr Kind kind = Kind::ModelArray;
    static void* prepare(void* member) {
        auto& models = *static_cast<std::vector<U>*>(member);
        models.clear();
        return &models;
    }
    static const void* present(const void* member) { return member; }
    static const Ops* ops() {
        static constexpr Ops table{&ModelMapper::typeOf<U>,
                                   &prepare,
                                   &present,
                                   &VectorAccess<U>::append,
                                   &VectorAccess<U>::count,
                                   &VectorAccess<U>::element,
                                   &VectorAccess<U>::reserve};
        return &table;
    }
};

template <MappedModel U>
struct FieldTraits<std::optional<std::vector<U>>> {
    static constexpr Kind kind = Kind::ModelArray;
    static void* prepare(void* member) {
        return &static_cast<std::optional<std::vector<U>>*>(member)->emplace();
    }
    static const void* present(const void* member) {
        const auto& models = *static_cast<const std::optional<std::vector<U>>*>(member);
        return models ? &*models : nullptr;
    }
    static const Ops* ops() {
        static constexpr Ops table{&ModelMapper::typeOf<U>,
                                   &prepare,
                                   &present,
                                   &VectorAccess<U>::append,
                                   &VectorAccess<U>::count,
                                   &VectorAccess<U>::element,
                                   &VectorAccess<U>::reserve};
        return &table;
    }
};

template <class T>
concept DescribesItself = requires(ModelMapper::Fields<T>& fields) {
    T::describe(fields);
};

template <class T>
concept HasSomeDescribe = requires {
    &T::describe;
};

}  // namespace model_mapper_detail

template <class T>
const ModelMapper::ModelType& ModelMapper::typeOf() {
    static const ModelType type = [] {
        Fields<T> fields;
        if constexpr (model_mapper_detail::DescribesItself<T>) {
            T::describe(fields);
        } else {
            static_assert(
                !model_mapper_detail::HasSomeDescribe<T>,
                "this model inherits describe() from its base: declare "
                "static void describe(ModelMapper::Fields<Model>&) calling f.base<Base>()");
        }
        return makeType(std::move(fields.specs_));
    }();
    return type;
}

}  // namespace foundation
