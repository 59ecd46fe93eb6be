/*
 * Resolves a row action's colour, by style unless one was set, and runs its handler for a row.
 */
#include "ui/TableViewRowAction.h"

namespace ui {

Color TableViewRowAction::backgroundColor() const {
    if (background_) return *background_;
    return style_ == Style::Normal ? Color::lightGray() : Color::rgb(1, 59.0 / 255, 48.0 / 255);
}

void TableViewRowAction::perform(const IndexPath& path) {
    auto self = sharedSelf<TableViewRowAction>();
    if (handler_) handler_(*this, path);
}

}  // namespace ui
