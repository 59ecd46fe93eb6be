/*
 * Turns message elements into the JSON array text and reads it back, and picks the store's form
 * for a message. decodeList makes a TextElem, ImageElem, CustomElem or OtherElem from each parsed
 * entry. encode writes them again and passes a received OtherElem's kept JSON through. toStored
 * and decodeReceived keep a lone text element as bare text and everything else as JSON, and
 * fromStored reads either form back.
 */
#include "im/ElemCodec.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "foundation/Json.h"
#include "im/CustomElem.h"
#include "im/ImageElem.h"
#include "im/OtherElem.h"
#include "im/TextElem.h"

namespace im {

namespace {

std::string stringField(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A pixel size: a whole number in 0..INT_MAX, anything else 0 (unknown). Reading a larger
// number as int would wrap it into a negative size.
int sizeField(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) return 0;
    // For example, 4294967296 is out of range and gives 0, -5 takes the signed branch and gives 0,
    // and 3.5 is neither kind of integer and gives 0.
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(value) : 0;
    }
    if (it->is_number_integer()) {
        auto value = it->get<std::int64_t>();
        return value >= 0 && value <= INT_MAX ? static_cast<int>(value) : 0;
    }
    return 0;
}

std::vector<std::shared_ptr<Elem>> decodeList(const foundation::Json& list) {
    std::vector<std::shared_ptr<Elem>> elems;
    for (const auto& entry : list) {
        // Entries that are not objects are dropped, so there can be fewer elements than array
        // entries.
        if (!entry.is_object()) continue;
        std::string type = stringField(entry, "type");
        if (type == "text") {
            elems.push_back(TextElem::make(stringField(entry, "text")));
        } else if (type == "image") {
            elems.push_back(ImageElem::make(stringField(entry, "url"), sizeField(entry, "width"),
                                            sizeField(entry, "height")));
        } else if (type == "custom") {
            elems.push_back(
                CustomElem::make(stringField(entry, "data"), stringField(entry, "desc")));
        } else {
            // For an unknown type the type name becomes the kind, and for "other" the kind field
            // does. The whole entry is kept as text so encode can write it back, with invalid
            // UTF-8 replaced instead of thrown on.
            elems.push_back(OtherElem::received(
                type == "other" ? stringField(entry, "kind") : type,
                entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
        }
    }
    return elems;
}

}  // namespace

std::string ElemCodec::encode(const std::vector<std::shared_ptr<Elem>>& elems) {
    auto list = nlohmann::json::array();
    for (const auto& elem : elems) {
        // Null elements leave no entry.
        if (!elem) continue;
        nlohmann::json entry;
        switch (elem->type()) {
            case ElemType::Text:
                // These static casts rely on each subclass's type() naming its own class.
                entry = {{"type", "text"}, {"text", static_cast<const TextElem&>(*elem).text()}};
                break;
            case ElemType::Image: {
                const auto& image = static_cast<const ImageElem&>(*elem);
                entry = {{"type", "image"},
                         {"url", image.url()},
                         {"width", image.width()},
                         {"height", image.height()}};
                break;
            }
            case ElemType::Custom: {
                const auto& custom = static_cast<const CustomElem&>(*elem);
                entry = {{"type", "custom"}, {"data", custom.data()}, {"desc", custom.desc()}};
                break;
            }
            case ElemType::Other: {
                auto* other = dynamic_cast<const OtherElem*>(elem.get());
                // A received element goes on as it came (it was read with the same parser).
                if (other && !other->json().empty() &&
                    foundation::parseJson(other->json(), entry) && entry.is_object()) {
                    break;
                }
                // When the kept JSON is absent, unparseable or not an object, only the type and
                // kind are written.
                entry = {{"type", "other"}, {"kind", other ? other->kind() : std::string()}};
                break;
            }
        }
        list.push_back(std::move(entry));
    }
    // Replace invalid UTF-8 instead of throwing: a message is never lost to an odd byte.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<std::shared_ptr<Elem>> ElemCodec::decode(const std::string& json) {
    foundation::Json list;
    // Text that fails to parse, or is not an array, gives no elements rather than an error.
    if (!foundation::parseJson(json, list) || !list.is_array()) return {};
    return decodeList(list);
}

ElemCodec::Received ElemCodec::decodeReceived(std::string json) {
    Received received;
    foundation::Json list;
    if (foundation::parseJson(json, list) && list.is_array()) {
        received.elems = decodeList(list);
        // {"type":"text","text":...} and not a key more: the text says all of it.
        const bool oneLine = list.size() == 1 && list[0].is_object() && list[0].size() == 2 &&
                             stringField(list[0], "type") == "text" && list[0].contains("text") &&
                             list[0].at("text").is_string();
        if (oneLine) {
            // The cast holds because decodeList makes a TextElem from an object whose type is
            // "text". Adding a key such as "x":1 makes size() 3, and the raw JSON is stored
            // instead.
            received.stored.text = static_cast<const TextElem&>(*received.elems[0]).text();
            return received;
        }
    }
    // Text that cannot be parsed gives no elements, yet it is still stored exactly as received.
    received.stored.json = std::move(json);
    return received;
}

ElemCodec::Stored ElemCodec::toStored(const std::vector<std::shared_ptr<Elem>>& elems) {
    // A null element or any other single element goes through encode.
    if (elems.size() == 1 && elems.front() && elems.front()->type() == ElemType::Text)
        return {std::string(), static_cast<const TextElem&>(*elems.front()).text()};
    return {encode(elems), std::nullopt};
}

std::vector<std::shared_ptr<Elem>> ElemCodec::fromStored(const std::string& json,
                                                         const std::optional<std::string>& text) {
    // A stored text becomes exactly one TextElem with no parsing.
    if (text) return {TextElem::make(*text)};
    return decode(json);
}

}  // namespace im
