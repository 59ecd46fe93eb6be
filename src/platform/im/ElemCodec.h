#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace im {

class Elem;

// Elements to and from the JSON text carried between client and service:
// [{"type":"text","text":"..."}, {"type":"image","url":...,"width":..,"height":..},
// {"type":"custom","data":...,"desc":...}, {"type":"other","kind":...}]. An element of another
// kind is read as an OtherElem that keeps it, and written back as it came.
// The text comes from outside, so it is read with the app's depth-limited parser.
class ElemCodec {
public:
    static std::string encode(const std::vector<std::shared_ptr<Elem>>& elems);
    // Unreadable text (malformed, not an array, nested too deeply) gives no elements; unknown
    // entries become OtherElem. An image size that is not a whole number in 0..INT_MAX reads as
    // 0 (unknown).
    static std::vector<std::shared_ptr<Elem>> decode(const std::string& json);

    // The store's form of a message's elements. A message that is exactly one text element (a
    // chat line, by far the most common) is kept as that text alone, which reads back without
    // any parsing; every other message as encode() writes it.
    struct Stored {
        std::string json;                 // empty when `text` is set
        std::optional<std::string> text;  // the one text element's text
    };
    static Stored toStored(const std::vector<std::shared_ptr<Elem>>& elems);
    // A received message: its elements as decode() reads them, and its store form, which is the
    // text alone only when the message is one text element and nothing more, and otherwise the
    // JSON as received, so that what this client does not read (unknown kinds, keys it does not
    // know, sizes it reads as unknown) is kept unchanged.
    struct Received {
        std::vector<std::shared_ptr<Elem>> elems;
        Stored stored;
    };
    static Received decodeReceived(std::string json);
    static std::vector<std::shared_ptr<Elem>> fromStored(const std::string& json,
                                                         const std::optional<std::string>& text);
};

}  // namespace im
