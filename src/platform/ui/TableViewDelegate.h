#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {

class TableView;
class TableViewCell;
class TableViewRowAction;
class View;

// A table's delegate; every callback is optional. Height answers of nullopt
// mean "not implemented": the table's own heights apply.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<double> heightForHeaderInSection(TableView&, long) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(TableView&, long) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, long) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, long) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    // Empty: the row does not swipe.
    virtual std::vector<std::shared_ptr<TableViewRowAction>> editActionsForRowAtIndexPath(TableView&, const IndexPath&) {
        return {};
    }
};

}  // namespace ui
