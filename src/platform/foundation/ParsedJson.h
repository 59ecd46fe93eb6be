#pragma once

// Internal to the foundation layer (it brings in simdjson's header; nothing outside
// src/platform/foundation includes it). A JSON text read by simdjson's DOM parser and kept as
// its document, so replies can be mapped into models straight from what the parser produced
// instead of through a generic Json tree. JsonValue shows such a document (or a part of it) to
// everyone else; the model mapper reads it directly.
//
// A document reads exactly as the generic parse of the same text would (parseJson, and
// removingNullKeys when the document was made without null keys):
// - a key given twice counts with its last value;
// - a key whose value is null is absent when the document is without null keys (null elements
//   of arrays stay), and reads as null otherwise;
// - integers of 0 and above are unsigned in the generic copy (the fast parse always made them
//   so), negative ones signed; both coerce alike.
// Whatever simdjson refuses (malformed text, integers beyond 64 bits, texts nested deeper than
// kMaxJsonDepth or larger than kCapacity) gets no document: nlohmann's parse has the last word.

#include <simdjson.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "foundation/Json.h"
#include "foundation/JsonScalar.h"

namespace foundation {

class JsonValue;

class ParsedJson {
public:
    using Element = simdjson::dom::element;

    // The largest text the parser takes; larger ones go to nlohmann.
    static constexpr std::size_t kCapacity = std::size_t(4) << 20;

    // The document of `text`; null when simdjson refuses it.
    static std::shared_ptr<const ParsedJson> parse(std::string_view text, bool withoutNullKeys);
    // A generic copy of `text` (null keys kept); nullopt when simdjson refuses it.
    static std::optional<Json> parseToJson(std::string_view text);

    Element root() const;
    bool withoutNullKeys() const { return withoutNullKeys_; }

    // The value of `key` in `object` as the generic reading sees it: the last one of a repeated
    // key; nullopt when the key is missing, its value is null, or `object` is not an object.
    static std::optional<Element> member(Element object, std::string_view key);
    // A scalar for the coercion table (JsonScalar::Kind::Other for null, objects and arrays).
    static JsonScalar scalar(Element element);
    // The generic copy of an element.
    static Json toJson(Element element, bool withoutNullKeys);

    // A JsonValue that shows `element` of `document` (the document stays alive with it).
    static JsonValue view(const std::shared_ptr<const ParsedJson>& document, Element element);
    // The element a JsonValue shows; nullopt when it holds a generic value (or nothing).
    static std::optional<Element> elementOf(const JsonValue& value);
    // The document a JsonValue shows (null for a generic value).
    static const std::shared_ptr<const ParsedJson>& documentOf(const JsonValue& value);

    // Made only by parse(); public for make_shared.
    struct Token {};
    ParsedJson(Token, bool withoutNullKeys) : withoutNullKeys_(withoutNullKeys) {}

private:
    simdjson::dom::document document_;
    bool withoutNullKeys_ = false;
};

}  // namespace foundation
