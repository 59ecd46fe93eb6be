/*
 * Converts between tag values and shared records. wrap and flatten make a new record per value,
 * values copies them back, and contains and removeAll compare by address only.
 */
#include "widgets/TagRecords.h"

#include <algorithm>

#include "models/profile/SystemTagResponseModel.h"

namespace widgets {

TagRecords::List TagRecords::wrap(const std::vector<shell::TagModel>& values) {
    List records;
    records.reserve(values.size());
    // Each value is copied into its own new allocation, so two calls on the same values give
    // distinct records.
    for (const auto& value : values) records.push_back(std::make_shared<shell::TagModel>(value));
    return records;
}

TagRecords::List TagRecords::flatten(
    const std::vector<profile::SystemTagResponseModel>& categories) {
    List records;
    for (const auto& category : categories) {
        List tags = wrap(category.tagList);
        records.insert(records.end(), tags.begin(), tags.end());
    }
    return records;
}

std::vector<shell::TagModel> TagRecords::values(const List& records) {
    std::vector<shell::TagModel> out;
    out.reserve(records.size());
    for (const auto& record : records) {
        // Null records are skipped, so the output can be shorter than the input.
        if (record) out.push_back(*record);
    }
    return out;
}

bool TagRecords::contains(const List& records, const shell::TagModel* record) {
    return std::any_of(records.begin(), records.end(),
                       [record](const Record& r) { return r.get() == record; });
}

void TagRecords::removeAll(List& records, const shell::TagModel* record) {
    // Every matching entry is removed; the remaining ones keep their order.
    std::erase_if(records, [record](const Record& r) { return r.get() == record; });
}

}  // namespace widgets
