/*
 * Keeps header fields as an ordered vector of name/value pairs and matches names without regard to
 * ASCII case through namesEqual, which every lookup, replacement and removal uses. get scans from
 * the front, so the first matching field wins, and has and value are both built on get.
 */
#include "net/HttpHeaders.h"

#include <algorithm>

namespace net {

namespace {

// Folds only ASCII A to Z; every other byte, UTF-8 included, is compared as it is.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) : fields_(fields) {}

bool HttpHeaders::namesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void HttpHeaders::add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::set(std::string_view name, std::string value) {
    auto first = std::find_if(fields_.begin(), fields_.end(),
                              [&](const Field& f) { return namesEqual(f.first, name); });
    if (first == fields_.end()) {
        fields_.emplace_back(std::string(name), std::move(value));
        return;
    }
    // The first match keeps its place and its original name spelling and takes the new value, then
    // later duplicates are removed; e.g. [A:1, b:2, a:3] after set("a", "x") becomes [A:x, b:2].
    first->second = std::move(value);
    auto rest = std::remove_if(first + 1, fields_.end(),
                               [&](const Field& f) { return namesEqual(f.first, name); });
    fields_.erase(rest, fields_.end());
}

void HttpHeaders::remove(std::string_view name) {
    auto rest = std::remove_if(fields_.begin(), fields_.end(),
                               [&](const Field& f) { return namesEqual(f.first, name); });
    fields_.erase(rest, fields_.end());
}

bool HttpHeaders::has(std::string_view name) const {
    return get(name).has_value();
}

std::optional<std::string> HttpHeaders::get(std::string_view name) const {
    for (const auto& f : fields_) {
        if (namesEqual(f.first, name)) return f.second;
    }
    return std::nullopt;
}

std::string HttpHeaders::value(std::string_view name) const {
    return get(name).value_or(std::string());
}

}  // namespace net
