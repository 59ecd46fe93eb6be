#pragma once

#include <memory>

#include "ui/CollectionView.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace widgettest {

// A plain white screen filling `window`, for a widget to sit on.
std::shared_ptr<ui::View> addPlainScreen(const std::shared_ptr<ui::View>& window);

// Taps through real hit testing from `window`; false when the tap did not reach a view inside
// the list (covered, off screen, not laid out).
bool tapRow(const std::shared_ptr<ui::View>& window, ui::TableView& table, long row);
bool tapItem(const std::shared_ptr<ui::View>& window, ui::CollectionView& grid, long item);

}  // namespace widgettest
