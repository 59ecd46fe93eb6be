#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

// The system-wide pasteboard, held in process memory (headless: nothing
// reaches a desktop clipboard). Main loop only. Its contents never go to a
// log or a view-tree dump.
class Pasteboard {
public:
    static Pasteboard& general();

    // The string on the pasteboard; nullopt when none.
    const std::optional<std::string>& string() const { return string_; }
    void setString(std::string text);
    bool hasStrings() const { return string_.has_value(); }
    // Goes up by one with every change.
    std::uint64_t changeCount() const { return changeCount_; }
    // Empties it (tests).
    void clear();

private:
    std::optional<std::string> string_;
    std::uint64_t changeCount_ = 0;
};

}  // namespace ui
