// The app's JSON reader against nlohmann's own parser: every text the app reads, nlohmann reads
// to the same value with the same kinds of values throughout, and every text the app refuses,
// nlohmann refuses too or nests deeper than the app allows (counted over the whole text).
// The same for the models: a text read straight from the parser's document (JsonValue::parse,
// with null keys kept or removed) maps into a model of every field kind, and answers every soft
// lookup, exactly as nlohmann's value of the text does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "foundation/Json.h"
#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"

namespace {

using nlohmann::json;

// The kinds agree at every level; an unsigned and a signed zero count as one ("-0").
bool sameKinds(const json& a, const json& b) {
    if (a.type() != b.type()) {
        return a.is_number_integer() && b.is_number_integer() && a == 0 && b == 0;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameKinds(a[i], b[i])) return false;
        }
    } else if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!sameKinds(it.value(), b.at(it.key()))) return false;
        }
    }
    return true;
}

// Depth of the deepest array or object, walked without recursion.
int depthOf(const json& root) {
    int deepest = 0;
    std::vector<std::pair<const json*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [value, depth] = stack.back();
        stack.pop_back();
        if (!value->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const json& child : *value) stack.push_back({&child, depth + 1});
    }
    return deepest;
}

using foundation::JsonValue;
using foundation::ModelMapper;

// A record of every field kind the mapper knows, keys the seeds use.
struct Item {
    std::optional<std::string> userId;
    std::int64_t level = 0;
    static void describe(ModelMapper::Fields<Item>& f) {
        f.field("userId", &Item::userId).alias("id");
        f.field("level", &Item::level);
    }
};

struct Record {
    std::optional<std::string> text;
    std::int64_t wide = 0;
    std::int32_t narrow = 0;
    double number = 0;
    bool flag = false;
    JsonValue raw;
    Item item;
    std::optional<Item> maybe;
    std::vector<Item> items;
    std::optional<std::vector<Item>> maybeItems;
    static void describe(ModelMapper::Fields<Record>& f) {
        f.field("msg", &Record::text).alias("title").alias("name");
        f.field("code", &Record::wide).alias("userId");
        f.field("level", &Record::narrow).alias("a");
        f.field("hot", &Record::number).alias("b");
        f.field("success", &Record::flag).alias("hasNextPage");
        f.field("data", &Record::raw).alias("tags");
        f.field("item", &Record::item).alias("data");
        f.field("maybe", &Record::maybe).alias("0");
        f.field("dataList", &Record::items).alias("tags");
        f.field("list", &Record::maybeItems).alias("k");
    }
};

std::string mapped(const std::optional<Record>& record) {
    return record ? ModelMapper::toJsonText(*record) : std::string("none");
}

std::string mappedList(const std::vector<Record>& records) {
    std::string text;
    for (const Record& record : records) text += ModelMapper::toJsonText(record) + ";";
    return text;
}

// The parser's own reading of `text` against nlohmann's value of it (`reference`).
void checkParsedReading(std::string_view text, const json& reference, JsonValue::NullKeys nullKeys) {
    JsonValue value;
    QV_FUZZ_CHECK(JsonValue::parse(text, value, nullKeys));
    const json generic = nullKeys == JsonValue::NullKeys::Remove
                             ? foundation::removingNullKeys(reference)
                             : reference;
    QV_FUZZ_CHECK(value.json() == generic);
    QV_FUZZ_CHECK(value.isObject() == generic.is_object());
    QV_FUZZ_CHECK(value.isArray() == generic.is_array());
    QV_FUZZ_CHECK(value.size() == (generic.is_structured() ? generic.size() : 0));
    QV_FUZZ_CHECK(mapped(ModelMapper::fromJson<Record>(value)) ==
                  mapped(ModelMapper::fromJson<Record>(generic)));
    QV_FUZZ_CHECK(mappedList(ModelMapper::arrayFromJson<Record>(value)) ==
                  mappedList(ModelMapper::arrayFromJson<Record>(generic)));
    for (const char* key : {"data", "dataList", "msg", "code", "success", "hasNextPage", "a"}) {
        QV_FUZZ_CHECK(value.text(key) == foundation::jsonText(generic, key));
        QV_FUZZ_CHECK(value.int64(key) == foundation::jsonInt64(generic, key));
        QV_FUZZ_CHECK(value.boolean(key) == foundation::jsonBool(generic, key));
        QV_FUZZ_CHECK(value.number(key) == foundation::jsonDouble(generic, key));
        const JsonValue part = value.value(key);
        QV_FUZZ_CHECK(part.json() == foundation::jsonMember(generic, key));
        QV_FUZZ_CHECK(mappedList(ModelMapper::arrayFromJson<Record>(part)) ==
                      mappedList(ModelMapper::arrayFromJson<Record>(foundation::jsonMember(generic, key))));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json read;
    const bool ok = foundation::parseJson(text, read);
    const json reference = json::parse(text.begin(), text.end(), nullptr, false, false);
    if (ok) {
        QV_FUZZ_CHECK(!reference.is_discarded());
        QV_FUZZ_CHECK(read == reference);
        QV_FUZZ_CHECK(sameKinds(read, reference));
        checkParsedReading(text, reference, JsonValue::NullKeys::Keep);
        checkParsedReading(text, reference, JsonValue::NullKeys::Remove);
    } else {
        JsonValue value;
        QV_FUZZ_CHECK(!JsonValue::parse(text, value));
        QV_FUZZ_CHECK(value.isNull());
        QV_FUZZ_CHECK(read.is_null());
        // nlohmann stops reading at a NUL byte, while the depth limit counts the whole text.
        QV_FUZZ_CHECK(reference.is_discarded() || depthOf(reference) > foundation::kMaxJsonDepth ||
                      text.find('\0') != std::string_view::npos);
    }
    return 0;
}
