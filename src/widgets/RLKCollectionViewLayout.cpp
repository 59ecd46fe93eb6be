/*
 * Computes a waterfall layout in prepare. readMetrics gathers the column count, margins and insets
 * from the weakly held data source, falling back to defaults. placeItem then puts each item of
 * section 0 in the shortest column and raises that column's height. The results stay in
 * attrsArray_, columnHeights_, contentHeight_ and preparedInsets_, and the rect, index-path and
 * content-size queries read them until the next prepare.
 */
#include "widgets/RLKCollectionViewLayout.h"

#include <algorithm>
#include <cmath>

#include "ui/CollectionView.h"

namespace widgets {

namespace {
// Far more columns than any screen shows; keeps an absurd answer from exhausting memory.
constexpr double kMaxColumns = 10000;
}  // namespace

void RLKCollectionViewLayout::setDataSourse(std::weak_ptr<RLKCollectionViewLayoutDataSourse> dataSourse) {
    dataSourse_ = std::move(dataSourse);
    // Invalidating makes the next pass ask the new source.
    invalidateLayout();
}

RLKCollectionViewLayout::Metrics RLKCollectionViewLayout::readMetrics() {
    Metrics m;
    auto source = dataSourse();
    double columns = kDefaultColumnCount;
    if (source) {
        columns = source->columnCountInLayout(*this).value_or(kDefaultColumnCount);
        m.columnMargin = source->columnMarginInLayout(*this).value_or(kDefaultColumnMargin);
        m.rowMargin = source->rowMarginInLayout(*this).value_or(kDefaultRowMargin);
        m.insets = source->edgeInsetsInLayout(*this).value_or(ui::EdgeInsets{});
    }
    // Examples: 2.9 becomes 2; 0.5 becomes 0 and then 1; NaN or infinity becomes 1; 50000 is
    // capped at 10000.
    columns = std::trunc(columns);
    m.columns = std::isfinite(columns) && columns >= 1 ? static_cast<long>(std::min(columns, kMaxColumns)) : 1;
    return m;
}

void RLKCollectionViewLayout::prepare() {
    ui::CollectionViewLayout::prepare();
    contentHeight_ = 0;
    const Metrics metrics = readMetrics();
    preparedInsets_ = metrics.insets;
    // Every column starts at the top inset, which placeItem uses to tell that a column is still
    // empty.
    columnHeights_.assign(static_cast<size_t>(metrics.columns), metrics.insets.top);
    attrsArray_.clear();
    ui::CollectionView* view = collectionView();
    // No view, or a view with no sections, gives zero items: empty attributes and zero content
    // height.
    const long items = view && view->numberOfSections() > 0 ? view->numberOfItemsInSection(0) : 0;
    attrsArray_.reserve(static_cast<size_t>(items));
    for (long i = 0; i < items; ++i) attrsArray_.add(placeItem(i, metrics));
}

ui::CollectionViewLayoutAttributes RLKCollectionViewLayout::placeItem(long index, const Metrics& m) {
    ui::CollectionView* view = collectionView();
    const double viewWidth = view ? view->frame().width() : 0;
    const double columns = static_cast<double>(m.columns);
    const double width =
        (viewWidth - m.insets.left - m.insets.right - (columns - 1) * m.columnMargin) / columns;
    auto source = dataSourse();
    const double height = source ? source->heightForItemAtIndex(*this, static_cast<unsigned long>(index), width) : 0;

    // The shortest column; a later column must be strictly shorter to win a tie.
    size_t column = 0;
    double shortest = columnHeights_.empty() ? 0 : columnHeights_[0];
    for (size_t c = 1; c < columnHeights_.size(); ++c) {
        if (columnHeights_[c] < shortest) {
            shortest = columnHeights_[c];
            column = c;
        }
    }
    // In that example, column 2 starts at 2 x (118.33 + 10) ≈ 256.67.
    const double x = m.insets.left + static_cast<double>(column) * (width + m.columnMargin);
    double y = shortest;
    // An empty column (still at the top inset) takes no row margin.
    if (y != m.insets.top) y += m.rowMargin;

    ui::CollectionViewLayoutAttributes attributes{ui::IndexPath::forItem(index, 0), {x, y, width, height}};
    const double bottom = y + height;
    if (!columnHeights_.empty()) columnHeights_[column] = bottom;
    // contentHeight_ ends as the lowest bottom among all placed items, which already includes the
    // top inset.
    contentHeight_ = std::max(contentHeight_, bottom);
    return attributes;
}

std::vector<ui::CollectionViewLayoutAttributes> RLKCollectionViewLayout::layoutAttributesForElementsInRect(
    const ui::Rect& rect) {
    return attrsArray_.meeting(rect);
}

std::optional<ui::CollectionViewLayoutAttributes> RLKCollectionViewLayout::layoutAttributesForItemAtIndexPath(
    const ui::IndexPath& path) {
    return attrsArray_.at(path);
}

ui::Size RLKCollectionViewLayout::collectionViewContentSize() {
    // Example: top 10, bottom 10 and a tallest column ending at 300 give a content height of 320.
    return {0, contentHeight_ + preparedInsets_.bottom + preparedInsets_.top};
}

}  // namespace widgets
