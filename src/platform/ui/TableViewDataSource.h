#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/IndexPath.h"

namespace ui {

class TableView;
class TableViewCell;

// Where a table's rows come from. Sections default to one.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long numberOfRowsInSection(TableView&, long section) = 0;
    // A null answer leaves the row empty (logged).
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, long) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, long) { return std::nullopt; }
};

}  // namespace ui
