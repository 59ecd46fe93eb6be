#pragma once

#include <memory>
#include <vector>

#include "models/shell/TagModel.h"

namespace profile {
struct SystemTagResponseModel;
}

namespace widgets {

// Tag records as the tag widgets share them. The catalogue and the records hold tags as
// values; the widgets hold each record of a reply once, behind one pointer, and "the same tag"
// means the same pointer everywhere (two records with equal fields are two tags). Requests
// are built from values again.
class TagRecords {
public:
    using Record = std::shared_ptr<shell::TagModel>;
    using List = std::vector<Record>;

    TagRecords() = delete;

    // Each value becomes its own record, in order.
    static List wrap(const std::vector<shell::TagModel>& values);
    // The tags of every category, categories in order and each category's tags in order, each
    // its own record (categories without tags add nothing).
    static List flatten(const std::vector<profile::SystemTagResponseModel>& categories);
    // Copies of the records' values, in order, for a request.
    static std::vector<shell::TagModel> values(const List& records);

    // Whether the list holds this very record.
    static bool contains(const List& records, const shell::TagModel* record);
    // Removes every entry of this very record.
    static void removeAll(List& records, const shell::TagModel* record);
};

}  // namespace widgets
