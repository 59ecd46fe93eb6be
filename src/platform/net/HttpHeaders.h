#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// An ordered list of HTTP header fields. Names are matched without regard
// to case; the order of insertion is the order on the wire.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;
    using const_iterator = std::vector<Field>::const_iterator;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    // Appends a field, even when one with the same name exists.
    void add(std::string name, std::string value);
    // Replaces every field with this name by one field (kept at the place of
    // the first one), or appends it.
    void set(std::string_view name, std::string value);
    // Removes every field with this name.
    void remove(std::string_view name);

    bool has(std::string_view name) const;
    // The value of the first field with this name.
    std::optional<std::string> get(std::string_view name) const;
    // The value of the first field with this name, or "" when there is none.
    std::string value(std::string_view name) const;

    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }
    const_iterator begin() const { return fields_.begin(); }
    const_iterator end() const { return fields_.end(); }
    const std::vector<Field>& fields() const { return fields_; }

    static bool namesEqual(std::string_view a, std::string_view b);

private:
    std::vector<Field> fields_;
};

}  // namespace net
