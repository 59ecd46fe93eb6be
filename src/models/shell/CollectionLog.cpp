/*
 * Renders JSON values and prepared string lists as the multi-line debug text the header specifies.
 * describe recurses through arrays and objects and turns each child into text first. It then hands
 * those strings to describeArray or describeDictionary, which build the bracketed block and strip
 * its last comma.
 */
#include "models/shell/CollectionLog.h"

#include <nlohmann/json.hpp>

namespace shell {

namespace {

// Deletes the last comma of the text, searching from the end.
std::string withoutLastComma(std::string text) {
    // The closing bracket is appended before this runs, so the last comma is the one after the
    // final entry. For example, "[\na,\nb,\n]" becomes "[\na,\nb\n]", even when the entries
    // themselves contain commas.
    const std::size_t comma = text.rfind(',');
    if (comma != std::string::npos) text.erase(comma, 1);
    return text;
}

// One body serves both Json and OrderedJson. Object entries are taken in the iteration order of
// whichever type is passed.
template <class J>
std::string describeValue(const J& value) {
    if (value.is_array()) {
        std::vector<std::string> items;
        for (const auto& element : value) items.push_back(describeValue(element));
        return CollectionLog::describeArray(items);
    }
    if (value.is_object()) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (auto it = value.begin(); it != value.end(); ++it)
            entries.emplace_back(it.key(), describeValue(it.value()));
        return CollectionLog::describeDictionary(entries);
    }
    if (value.is_null()) return "<null>";
    // Strings, numbers and booleans go through foundation::coerceText, and a value it cannot
    // convert becomes empty text.
    return foundation::coerceText(value).value_or("");
}

}  // namespace

std::string CollectionLog::describe(const foundation::Json& value) {
    return describeValue(value);
}

std::string CollectionLog::describe(const foundation::OrderedJson& value) {
    return describeValue(value);
}

std::string CollectionLog::describeArray(const std::vector<std::string>& items) {
    std::string text = "[\n";
    for (const auto& item : items) text += item + ",\n";
    return withoutLastComma(text + "]");
}

std::string CollectionLog::describeDictionary(
    const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = "{\n";
    for (const auto& [key, value] : entries) text += "\t" + key + " = " + value + ",\n";
    return withoutLastComma(text + "}");
}

}  // namespace shell
