#pragma once

namespace widgets {

// Names one item of a UQDropDownMenu. `leftOrRight` is 0 for the left table, 1 for the right
// table and -1 for the grid; `leftRow` is the menu's current left row for rows of either table
// (so a right-table row travels with the group it belongs to) and -1 for grid items.
struct UQIndexPath {
    long column = 0;
    long leftOrRight = 0;
    long leftRow = 0;
    long row = 0;

    static UQIndexPath indexPathWithCol(long column, long leftOrRight, long leftRow, long row) {
        return {column, leftOrRight, leftRow, row};
    }

    bool operator==(const UQIndexPath&) const = default;
};

}  // namespace widgets
