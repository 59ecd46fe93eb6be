#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/Json.h"

namespace shell {

// Readable descriptions of arrays and dictionaries for debug lines, one entry per line:
//
//   array        "[\n" + "<element>,\n" per element + "]"
//   dictionary   "{\n" + "\t<key> = <value>,\n" per entry + "}"
//
// and then the last comma of the whole text is deleted, which removes the comma after the last
// entry ("[\na,\nb\n]"); an empty collection has none ("[\n]", "{\n}").
// Elements are written as text: strings as they are (no quotes), numbers in their shortest
// form ("2.5", "3"), true / false as "1" / "0", null as "<null>", and nested arrays and
// dictionaries by these same rules (without extra indentation). Dictionaries list their
// entries in the value's own order (sorted keys for Json, insertion order for OrderedJson).
class CollectionLog {
public:
    CollectionLog() = delete;

    // Arrays and objects as above; any other value as its element text.
    static std::string describe(const foundation::Json& value);
    static std::string describe(const foundation::OrderedJson& value);

    static std::string describeArray(const std::vector<std::string>& items);
    static std::string describeDictionary(
        const std::vector<std::pair<std::string, std::string>>& entries);
};

}  // namespace shell
