#pragma once

#include <optional>
#include <string>

#include "widgets/UQIndexPath.h"

namespace widgets {

class UQDropDownMenu;

// Everything a UQDropDownMenu shows. Column indexes count from 0; the menu passes itself.
class UQDropDownMenuDataSource {
public:
    virtual ~UQDropDownMenuDataSource() = default;

    // Rows of the left (leftOrRight 0) or right (1) table of the column, with `leftRow` the
    // menu's current left row; the grid's items with leftOrRight -1 and leftRow -1.
    virtual long numberOfRowsInColumn(UQDropDownMenu& menu, long column, long leftOrRight, long leftRow) = 0;
    // The item's text; also the column's new title once the item is chosen.
    virtual std::string titleForRowAtIndexPath(UQDropDownMenu& menu, const UQIndexPath& path) = 0;
    // A column's first title, read when the data source is set.
    virtual std::string titleForColumn(UQDropDownMenu& menu, long column) = 0;
    // The left table's share (0...1) of the bar's width in the column; the right table gets
    // the rest.
    virtual double widthRatioOfLeftColumn(UQDropDownMenu& menu, long column) = 0;
    virtual bool haveRightTableViewInColumn(UQDropDownMenu& menu, long column) = 0;
    // The left row shown as chosen when the column opens; nullopt (not answered) keeps the
    // last left row.
    virtual std::optional<long> currentLeftSelectedRow(UQDropDownMenu& /*menu*/, long /*column*/) {
        return std::nullopt;
    }
    virtual long numberOfColumnsInMenu(UQDropDownMenu& /*menu*/) { return 1; }
    // The column opens as a grid of two items a row instead of tables.
    virtual bool displayByCollectionViewInColumn(UQDropDownMenu& /*menu*/, long /*column*/) { return false; }
};

}  // namespace widgets
