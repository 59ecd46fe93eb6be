/*
 * Serves a list of titles to a table. makeMenuTable wires one source as both data source and
 * delegate of a plain, non-scrolling table and registers the cell class under the source's
 * identifier. There is one row per title, and each cell gets its title, then the optional styler.
 * A selection calls the selection hook with the row index. reload refreshes the table and clears
 * any selection.
 */
#include "widgets/TitleListSource.h"

#include <algorithm>

#include "ui/TextMeasurer.h"

namespace widgets {

TitleListSource::TitleListSource(std::string cellIdentifier, Styler styler)
    : cellIdentifier_(std::move(cellIdentifier)), styler_(std::move(styler)) {}

double TitleListSource::widestTitle(const ui::Font& font) const {
    double widest = 0;
    // The widest single-line width among the titles; 0 when there are none.
    for (const auto& title : titles_) widest = std::max(widest, ui::TextMeasurer::width(title, font));
    return widest;
}

std::shared_ptr<ui::TableView> TitleListSource::makeMenuTable(const std::shared_ptr<TitleListSource>& source,
                                                              double rowHeight) {
    auto table = ui::TableView::make({}, ui::TableView::Style::Plain);
    table->setDataSource(source);
    table->setTableDelegate(source);
    table->setRowHeight(rowHeight);
    // Scrolling is off, so the table's frame must be tall enough for every row.
    table->setScrollEnabled(false);
    table->setBackgroundColor(ui::Color::white());
    table->setShowsVerticalScrollIndicator(false);
    table->registerClass<ui::TableViewCell>(source->cellIdentifier());
    table->setTableFooterView(ui::View::make());
    return table;
}

void TitleListSource::reload(ui::TableView& table) {
    table.reloadData();
    // The deselection is not animated, so no row stays highlighted after the titles change.
    if (auto selected = table.indexPathForSelectedRow()) table.deselectRow(*selected, false);
}

long TitleListSource::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(titles_.size()); }

std::shared_ptr<ui::TableViewCell> TitleListSource::cellForRowAtIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell(cellIdentifier_, path);
    // When no cell can be dequeued, nothing is returned.
    if (!cell) return nullptr;
    // Rows outside the titles get empty text instead of indexing past the end.
    const bool inRange = path.row >= 0 && path.row < static_cast<long>(titles_.size());
    cell->textLabel()->setText(inRange ? titles_[path.row] : std::string());
    // The styler runs after the text is set, so it can restyle the label.
    if (styler_) styler_(*cell);
    return cell;
}

void TitleListSource::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // Zeroing the separator inset and layout margins before each cell shows lets separators and
    // content run to the table's edges.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void TitleListSource::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // A copy: the hook may replace itself.
    const Selection selection = selection_;
    if (selection) selection(path.row);
}

}  // namespace widgets
