/*
 * Formatting steps behind CatalogueValueText::of and value: each writes one kind of value as its
 * part of a line according to the Style.
 */
#include "api/CatalogueValueText.h"

#include <sstream>
#include <utility>

CatalogueValueText::CatalogueValueText(Style style) : style_(std::move(style)) {}

std::string CatalogueValueText::flag(bool v) const {
    return v ? style_.yes : style_.no;
}

std::string CatalogueValueText::number(std::int64_t v) const {
    return std::to_string(v);
}

std::string CatalogueValueText::number(double v) const {
    std::ostringstream out;
    // Default stream formatting: 12.5 gives "12.5", 2.0 gives "2".
    out << v;
    return out.str();
}

std::string CatalogueValueText::text(const std::string& v) const {
    return style_.quoteTexts ? "\"" + v + "\"" : v;
}

std::string CatalogueValueText::json(const foundation::JsonValue& v) const {
    // A JSON null is written as the style's absent word, other values as their JSON text.
    return v.isNull() ? style_.absent : v.toText();
}

std::string CatalogueValueText::task(const api::Task& returned, const api::Task& received) const {
    if (!received) return "no task";
    // Compared with ==, so a task handed back to the block must be the same task the call
    // returned.
    return received == returned ? "task" : "another task";
}

std::string CatalogueValueText::joined(const std::vector<std::string>& parts) const {
    // No parts gives noArguments, such as "" in the catalogue tests' style for a block without
    // arguments.
    if (parts.empty()) return style_.noArguments;
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += (i > 0 ? style_.separator : "") + parts[i];
    }
    return out;
}
