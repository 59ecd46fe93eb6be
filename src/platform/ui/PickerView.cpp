/*
 * Draws and manages a multi-wheel picker whose row counts are cached from a weakly held data
 * source and whose titles come from a weakly held delegate. Queries load through ensureLoaded,
 * which reads the shape once and sizes rows_ and selected_ to one entry per component. Code
 * changes the selection with selectRow, and user input goes through moveWheel, which also tells
 * the delegate; both mark the view for redisplay.
 */
#include "ui/PickerView.h"

#include <algorithm>

#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/TextMeasurer.h"

namespace ui {

PickerView::PickerView(const Rect& frame) : View(frame) {}

void PickerView::drawRect(const Rect&) {
    auto* cx = GraphicsContext::current();
    const Rect b = bounds();
    const int components = numberOfComponents();
    // Nothing is drawn without a context, with no wheels, or when the bounds cannot hold even one
    // row.
    if (!cx || components == 0 || b.width() <= 1 || b.height() <= kRowHeight) return;
    const Font font = Font::systemFont(17);
    const double middle = b.midY();
    const double columnWidth = b.width() / components;
    cx->saveState();
    drawSelectionLines(*cx, b, kRowHeight);
    // reach is how many rows fit above or below the selected one in half the height: at the
    // default height 216 it is 3, so up to seven rows per wheel.
    const int reach = static_cast<int>(b.height() / 2 / kRowHeight);
    for (int c = 0; c < components; ++c) {
        const int selected = selectedRowInComponent(c);
        // A wheel with no rows has selection -1 and draws nothing.
        if (selected < 0) continue;
        const Rect column{b.minX() + columnWidth * c, b.minY(), columnWidth, b.height()};
        cx->saveState();
        // Clipping to the column keeps a long title from drawing over the neighbouring wheel.
        cx->clipToRect(column);
        for (int row = std::max(0, selected - reach); row <= std::min(numberOfRowsInComponent(c) - 1, selected + reach);
             ++row) {
            const std::string title = titleForRow(row, c);
            if (title.empty()) continue;
            // Rows sit kRowHeight apart, with the selected row's text centred vertically on the
            // middle line.
            const double y = middle + (row - selected) * kRowHeight - font.lineHeight() / 2;
            cx->setFillColor(row == selected ? Color::black() : Color::gray());
            cx->drawText(title, {column.midX() - TextMeasurer::width(title, font) / 2, y}, font);
        }
        cx->restoreState();
    }
    cx->restoreState();
}

void PickerView::drawSelectionLines(GraphicsContext& cx, const Rect& bounds, double rowHeight) {
    const double middle = bounds.midY();
    cx.setStrokeColor(Color::white(0.8));
    cx.setLineWidth(0.5);
    cx.beginPath();
    for (const double y : {middle - rowHeight / 2, middle + rowHeight / 2}) {
        cx.moveTo({bounds.minX(), y});
        cx.lineTo({bounds.maxX(), y});
    }
    cx.strokePath();
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> d) {
    dataSource_ = std::move(d);
    loaded_ = false;
}

int PickerView::readRows(int component) const {
    auto ds = dataSource_.lock();
    if (!ds) return 0;
    // A negative row count from the data source is treated as 0, and with the data source gone
    // every wheel reads as empty.
    return std::max(0, ds->numberOfRowsInComponent(const_cast<PickerView&>(*this), component));
}

void PickerView::ensureLoaded() const {
    // loaded_ is set before the data source is asked, so a data source that queries the picker
    // back does not start another load.
    if (loaded_) return;
    loaded_ = true;
    auto ds = dataSource_.lock();
    const int count = ds ? std::max(0, ds->numberOfComponentsInPickerView(const_cast<PickerView&>(*this))) : 0;
    std::vector<int> oldSelected = selected_;
    rows_.assign(static_cast<size_t>(count), 0);
    selected_.assign(static_cast<size_t>(count), -1);
    for (int c = 0; c < count; ++c) {
        const auto i = static_cast<size_t>(c);
        rows_[i] = readRows(c);
        // Earlier selections carry over by index and are clamped: -1 from an empty wheel becomes
        // 0, and 5 on a wheel now of 3 rows becomes 2.
        const int was = i < oldSelected.size() ? oldSelected[i] : -1;
        selected_[i] = rows_[i] == 0 ? -1 : std::clamp(was, 0, rows_[i] - 1);
    }
}

int PickerView::numberOfComponents() const {
    ensureLoaded();
    return static_cast<int>(rows_.size());
}

int PickerView::numberOfRowsInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return rows_[static_cast<size_t>(component)];
}

std::string PickerView::titleForRow(int row, int component) const {
    auto d = delegate_.lock();
    if (!d || row < 0 || row >= numberOfRowsInComponent(component)) return {};
    return d->titleForRow(const_cast<PickerView&>(*this), row, component);
}

int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return selected_[static_cast<size_t>(component)];
}

void PickerView::selectRow(int row, int component, bool animated) {
    // The row check also loads the picker and rejects an out-of-range component, so the index
    // below is valid.
    if (row < 0 || row >= numberOfRowsInComponent(component)) return;
    selected_[static_cast<size_t>(component)] = row;
    lastAnimated_ = animated;
    setNeedsDisplay();
}

void PickerView::reloadAllComponents() {
    loaded_ = false;
    ensureLoaded();
    setNeedsDisplay();
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents()) return;
    const auto i = static_cast<size_t>(component);
    rows_[i] = readRows(component);
    // Only this wheel's row count is read again; the number of wheels stays as cached, so a change
    // in component count needs reloadAllComponents.
    selected_[i] = rows_[i] == 0 ? -1 : std::clamp(selected_[i], 0, rows_[i] - 1);
    setNeedsDisplay();
}

void PickerView::moveWheel(int component, int row) {
    const int rows = numberOfRowsInComponent(component);
    if (rows == 0) return;
    const int settled = std::clamp(row, 0, rows - 1);
    selected_[static_cast<size_t>(component)] = settled;
    setNeedsDisplay();
    // keep holds the picker by shared pointer across the delegate call, so the picker stays alive
    // even if the delegate lets go of it.
    auto keep = sharedSelf<PickerView>();
    if (auto d = delegate_.lock()) d->didSelectRow(*this, settled, component);
}

void PickerView::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    std::string sel;
    // Lists each wheel's selected row separated by commas, for example 2,-1,0 for three wheels
    // where the middle one is empty.
    for (int c = 0; c < numberOfComponents(); ++c) {
        if (c) sel += ",";
        sel += std::to_string(selectedRowInComponent(c));
    }
    out.emplace_back("selected", sel);
}

}  // namespace ui
