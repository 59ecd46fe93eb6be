#pragma once

#include <memory>
#include <string>
#include <vector>

namespace im {

class Elem;

// Elements to and from the JSON text kept in the store and carried between client and
// service: [{"type":"text","text":"..."}, {"type":"image","url":...,"width":..,"height":..},
// {"type":"custom","data":...,"desc":...}, {"type":"other","kind":...}].
class ElemCodec {
public:
    static std::string encode(const std::vector<std::shared_ptr<Elem>>& elems);
    // Unreadable text gives no elements; unknown entries become OtherElem.
    static std::vector<std::shared_ptr<Elem>> decode(const std::string& json);
};

}  // namespace im
