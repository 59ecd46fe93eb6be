#pragma once

#include <compare>

namespace ui {

// A (section, row) position in a table or a (section, item) one in a
// collection; `item` and `row` are the same number. Write positions with the
// named makers, row first as the platform does: IndexPath::forRow(row,
// section), IndexPath::forItem(item, section). Braces take the section first
// ({0, 5} is row 5 of section 0), which reads the wrong way round.
struct IndexPath {
    long section = 0;
    long row = 0;

    static IndexPath forRow(long row, long section) { return {section, row}; }
    static IndexPath forItem(long item, long section) { return {section, item}; }
    long item() const { return row; }

    auto operator<=>(const IndexPath&) const = default;
    bool operator==(const IndexPath&) const = default;
};

}  // namespace ui
