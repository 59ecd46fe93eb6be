/*
 * Lays out a scrolling list of sections and rows, asking a data source for counts, cells and
 * titles and a delegate for heights, header views, selection and swipe actions. loadCounts
 * rebuilds the per-section arrays of row heights, known flags and row start offsets.
 * relayoutOffsets turns these into section tops and the content size, recomputing each section
 * only from its first changed row. tile places cells for the rows in the visible band and returns
 * the rest to the reuse pool. Inserts and deletes are checked against the data source's new counts
 * and then applied in place, and shown cells, selection, highlight and swipe state follow their
 * rows to their new paths.
 */
#include "ui/TableView.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "foundation/Log.h"
#include "ui/Label.h"
#include "ui/LayoutRegistry.h"
#include "ui/Touch.h"

namespace ui {

namespace {

// Header and footer heights used when the delegate gives none: a titled one takes 28 in plain
// style or 38 in grouped style, and an untitled one takes 0 in plain style or 18 in grouped style.
constexpr double kTitledHeaderPlain = 28;
constexpr double kTitledHeaderGrouped = 38;
constexpr double kGroupedGap = 18;

// Where a row of a section is after an update of it: gone when deleted; else moved up past the
// deleted rows before it (their numbers are the old ones) and then down past the inserted rows
// at or before it (their numbers are the new ones, taken in order).
std::optional<long> rowAfterUpdate(long row, const std::set<long>& deleted, const std::set<long>& inserted) {
    // A deleted row has no new place.
    if (deleted.count(row)) return std::nullopt;
    // Example: row 5, with rows {1,3} deleted and {0,4} inserted, first drops to 3 past the two
    // deleted rows; inserted row 0 then gives 4 and inserted row 4 gives 5.
    row -= static_cast<long>(std::distance(deleted.begin(), deleted.lower_bound(row)));
    for (long r : inserted) {
        // The set is ascending, so each inserted row at or before the running row pushes it down
        // by one, and the first inserted row beyond it ends the scan.
        if (r > row) break;
        ++row;
    }
    return row;
}

}  // namespace

TableView::TableView(const Rect& frame, Style style) : ScrollView(frame), style_(style) {
    if (style == Style::Grouped) setBackgroundColor(Color::groupTableViewBackground());
    else setBackgroundColor(Color::white());
    setAlwaysBounceVertical(true);
}

TableView::~TableView() = default;

Color TableView::defaultSeparatorColor() { return Color::rgb(200 / 255.0, 199 / 255.0, 204 / 255.0); }

void TableView::setRowHeight(double h) {
    // An unchanged height does nothing.
    if (rowHeight_ == h) return;
    rowHeight_ = h;
    // Rows without an answer of the delegate take the new height.
    if (loaded_ && !asksLazily()) askEveryHeight();
    setNeedsLayout();
}

void TableView::setEstimatedRowHeight(double h) {
    // A negative estimate is clamped to zero.
    estimatedRowHeight_ = std::max(0.0, h);
    if (loaded_ && !asksLazily()) askEveryHeight();
    setNeedsLayout();
}

void TableView::askEveryHeight() {
    for (long s = 0; s < numberOfSections(); ++s) {
        Section& sec = sections_[s];
        // Clearing the known flags first makes ensureHeight ask the delegate again for every row
        // instead of keeping the old answers.
        std::fill(sec.known.begin(), sec.known.end(), false);
        for (long r = 0; r < numberOfRowsInSection(s); ++r) ensureHeight({s, r});
    }
}

void TableView::setSeparatorStyle(SeparatorStyle style) {
    separatorStyle_ = style;
    // Only cells already shown are restyled here; cells placed later pick up the settings in
    // placeCell.
    applySeparatorsToVisibleCells();
}

void TableView::setSeparatorColor(std::optional<Color> color) {
    separatorColor_ = color;
    applySeparatorsToVisibleCells();
}

void TableView::setSeparatorInset(const EdgeInsets& inset) {
    separatorInset_ = inset;
    applySeparatorsToVisibleCells();
}

void TableView::applySeparator(TableViewCell& cell) const {
    // The line is shown only for SingleLine; with no colour set, defaultSeparatorColor is used.
    cell.applyTableSeparator(separatorStyle_ == SeparatorStyle::SingleLine, separatorColor_.value_or(defaultSeparatorColor()),
                             separatorInset_);
}

void TableView::applySeparatorsToVisibleCells() {
    for (const auto& [path, cell] : visible_) applySeparator(*cell);
}

void TableView::setTableDelegate(std::weak_ptr<TableViewDelegate> d) {
    // Kept for the table callbacks and also passed on as the scroll view delegate.
    tableDelegate_ = d;
    setDelegate(std::move(d));
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = std::move(view);
    if (headerView_) addSubview(headerView_);
    // The header's height moves every section's top, so offsets are recomputed at once when data
    // is loaded.
    if (loaded_) relayoutOffsets();
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (footerView_) footerView_->removeFromSuperview();
    footerView_ = std::move(view);
    if (footerView_) addSubview(footerView_);
    if (loaded_) relayoutOffsets();
    setNeedsLayout();
}

// --- reuse

void TableView::registerLayout(const std::string& layoutName, const std::string& reuseId) {
    // Each call of the factory loads a cell of the captured layout name from the shared layout
    // registry.
    registerFactory(reuseId, [layoutName](const std::string&) {
        return LayoutRegistry::shared().load<TableViewCell>(layoutName);
    });
}

void TableView::registerFactory(const std::string& reuseId, CellFactory factory) {
    cells_.registerFactory(reuseId, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseId) {
    return cells_.dequeue(reuseId);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseId, const IndexPath& path) {
    // A pending reload is done first, so the path is checked against the current counts.
    if (needsReload_) loadCounts();
    if (!acceptsRow(path, "a cell dequeued for")) return nullptr;
    auto cell = dequeueReusableCell(reuseId);
    if (!cell) {
        // A missing registration is logged, and the caller gets null.
        QV_LOG("table: no cell registered for \"" + reuseId + "\" (row " + std::to_string(path.row) +
               " of section " + std::to_string(path.section) + ")");
    }
    return cell;
}

// --- data

long TableView::numberOfSections() const { return static_cast<long>(sections_.size()); }

bool TableView::holdsRow(const IndexPath& p) const {
    // Checks the path against the loaded arrays, not against the data source's current answers.
    return p.section >= 0 && p.section < numberOfSections() && p.row >= 0 && p.row < numberOfRowsInSection(p.section);
}

bool TableView::acceptsRow(const IndexPath& p, std::string_view what) const {
    if (holdsRow(p)) return true;
    // A path kept from before the data changed is an ordinary caller's mistake: it must not
    // reach the per-row arrays, which only hold the rows of the last counts loaded.
    QV_LOG("table: " + std::string(what) + " row " + std::to_string(p.row) + " of section " + std::to_string(p.section) +
           ", which the table does not have (" + std::to_string(numberOfSections()) + " sections" +
           (p.section >= 0 && p.section < numberOfSections() ? ", " + std::to_string(numberOfRowsInSection(p.section)) +
                                                                  " rows in that one"
                                                            : std::string()) +
           "): refused");
    return false;
}

long TableView::numberOfRowsInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    // The row count is the length of the heights array, so it changes only through loadCounts or
    // applied updates.
    return static_cast<long>(sections_[section].heights.size());
}

void TableView::measureSection(long s) {
    auto ds = dataSource();
    auto d = tableDelegate();
    Section& sec = sections_[s];
    const bool grouped = style_ == Style::Grouped;
    auto fallback = [&](bool titled) {
        if (titled) return grouped ? kTitledHeaderGrouped : kTitledHeaderPlain;
        return grouped ? kGroupedGap : 0.0;
    };
    // A delegate answer wins; otherwise the height depends on the style and on whether the data
    // source has a title, e.g. grouped with a title gives 38 and plain without one gives 0.
    std::optional<double> h = d ? d->heightForHeaderInSection(*this, s) : std::nullopt;
    sec.header = h ? *h : fallback(ds && ds->titleForHeaderInSection(*this, s).has_value());
    std::optional<double> f = d ? d->heightForFooterInSection(*this, s) : std::nullopt;
    sec.footer = f ? *f : fallback(ds && ds->titleForFooterInSection(*this, s).has_value());
}

void TableView::loadCounts() {
    sections_.clear();
    auto ds = dataSource();
    // A negative count from the data source counts as zero, and no data source means no sections.
    const long n = ds ? std::max(0L, ds->numberOfSectionsInTableView(*this)) : 0;
    sections_.resize(n);
    for (long s = 0; s < n; ++s) {
        const long rows = std::max(0L, ds->numberOfRowsInSection(*this, s));
        // Every row starts at unaskedHeight with its height not yet known.
        sections_[s].heights.assign(rows, unaskedHeight());
        sections_[s].known.assign(rows, false);
        measureSection(s);
    }
    loaded_ = true;
    needsReload_ = false;
    if (!asksLazily()) askEveryHeight();
    relayoutOffsets();
}

// A row not yet asked holds the estimate when heights are asked lazily, else the fixed row height.
double TableView::unaskedHeight() const { return asksLazily() ? estimatedRowHeight_ : rowHeight_; }

void TableView::markRowsChanged(long section, long fromRow) {
    Section& sec = sections_[section];
    // Keeps the smallest changed row, clamped at 0, so that relayoutOffsets recomputes from that
    // row on.
    sec.dirtyFrom = std::min(sec.dirtyFrom, static_cast<size_t>(std::max(0L, fromRow)));
}

void TableView::relayoutOffsets() {
    // Row offsets count from their section's first row, so only a changed
    // section's rows from the first changed one need new offsets; section
    // tops follow in one step per section.
    double y = headerView_ ? headerView_->frame().height() : 0;
    for (auto& sec : sections_) {
        sec.top = y;
        const size_t n = sec.heights.size();
        sec.starts.resize(n);
        if (sec.dirtyFrom < n) {
            const size_t from = sec.dirtyFrom;
            // Recomputing resumes from the previous row's end, e.g. from row 3, with row 2
            // starting at 88 and 44 high, at 132.
            double r = from == 0 ? 0 : sec.starts[from - 1] + sec.heights[from - 1];
            for (size_t i = from; i < n; ++i) {
                sec.starts[i] = r;
                r += sec.heights[i];
            }
        }
        // Taken from the last row, not from the loop: deleting the last rows
        // leaves nothing to recompute, yet the section got shorter.
        sec.rowsHeight = n ? sec.starts[n - 1] + sec.heights[n - 1] : 0;
        // A dirtyFrom equal to the row count marks the section as having nothing to recompute.
        sec.dirtyFrom = n;
        y += sec.header + sec.rowsHeight + sec.footer;
    }
    if (footerView_) y += footerView_->frame().height();
    const Size size{bounds().width(), y};
    // The content width follows the bounds, and the size is set only when it differs.
    if (!(contentSize() == size)) setContentSize(size);
}

double TableView::ensureHeight(const IndexPath& p) {
    // A row outside the loaded arrays reads as 0 high.
    if (!holdsRow(p)) return 0;
    Section& sec = sections_[p.section];
    if (!sec.known[p.row]) {
        // heightRequests_ counts delegate asks, which happen once per row until the row's height
        // is forgotten.
        ++heightRequests_;
        auto d = tableDelegate();
        std::optional<double> h = d ? d->heightForRowAtIndexPath(*this, p) : std::nullopt;
        // No delegate or no answer gives rowHeight_, and a negative answer clamps to 0; offsets
        // are marked stale only when the stored value changes.
        const double height = std::max(0.0, h ? *h : rowHeight_);
        if (height != sec.heights[p.row]) markRowsChanged(p.section, p.row);
        sec.heights[p.row] = height;
        sec.known[p.row] = true;
    }
    return sec.heights[p.row];
}

void TableView::forgetHeight(const IndexPath& p) {
    if (!holdsRow(p)) return;
    Section& sec = sections_[p.section];
    sec.known[p.row] = false;
    // The row falls back to the unasked height and, unless heights are asked lazily, is asked
    // again at once.
    if (sec.heights[p.row] != unaskedHeight()) markRowsChanged(p.section, p.row);
    sec.heights[p.row] = unaskedHeight();
    if (!asksLazily()) ensureHeight(p);
}

void TableView::reloadData() {
    // Swipe actions and all cells are removed before the counts reload, since the old paths may
    // not exist afterwards.
    hideSwipeActions();
    recycleAll();
    // Section header views are dropped too; placeHeaderFooterViews asks for them again.
    for (auto& [section, view] : sectionHeaders_) view->removeFromSuperview();
    sectionHeaders_.clear();
    loadCounts();
    // A selection beyond the new counts is dropped.
    if (selected_ && (selected_->section >= numberOfSections() ||
                      selected_->row >= numberOfRowsInSection(selected_->section))) {
        selected_.reset();
    }
    setNeedsLayout();
    notifyHooks(HookEvent::DidReload);
}

void TableView::reloadRows(const std::vector<IndexPath>& paths, RowAnimation animation) {
    // The animation is recorded even when the call is ignored before the first load.
    lastAnimation_ = animation;
    if (!loaded_) return;
    for (const auto& p : paths) {
        if (!acceptsRow(p, "a reload of")) continue;
        // Each reloaded row loses its cell and its known height, so tile asks the data source and
        // the delegate again.
        recycle(p);
        forgetHeight(p);
    }
    relayoutOffsets();
    tile();
}

void TableView::beginUpdates() { ++updateDepth_; }

bool TableView::endUpdates() {
    // An unmatched endUpdates does nothing and reports success.
    if (updateDepth_ == 0) return true;
    // Nested blocks apply only when the outermost one ends, when the queued updates are taken out
    // of pending_ and applied in one batch.
    if (--updateDepth_ > 0) return true;
    return applyUpdates(std::exchange(pending_, {}));
}

bool TableView::insertRows(const std::vector<IndexPath>& paths, RowAnimation animation) {
    lastAnimation_ = animation;
    std::vector<Update> u;
    for (const auto& p : paths) u.push_back({true, p});
    // Inside a beginUpdates block the paths are only queued and reported as accepted; they are
    // checked at the final endUpdates.
    if (updateDepth_ > 0) {
        pending_.insert(pending_.end(), u.begin(), u.end());
        return true;
    }
    return applyUpdates(std::move(u));
}

bool TableView::deleteRows(const std::vector<IndexPath>& paths, RowAnimation animation) {
    lastAnimation_ = animation;
    std::vector<Update> u;
    for (const auto& p : paths) u.push_back({false, p});
    if (updateDepth_ > 0) {
        pending_.insert(pending_.end(), u.begin(), u.end());
        return true;
    }
    return applyUpdates(std::move(u));
}

bool TableView::applyUpdates(std::vector<Update> updates) {
    if (!loaded_) {
        // Nothing shown yet: the next layout loads the counts afresh.
        return true;
    }
    auto ds = dataSource();
    const long sectionsNow = ds ? ds->numberOfSectionsInTableView(*this) : 0;
    // A change in the number of sections rejects the whole batch before anything is touched.
    if (sectionsNow != numberOfSections()) {
        QV_LOG("Invalid update: invalid number of sections. The table had " + std::to_string(numberOfSections()) +
               " sections and the data source now answers " + std::to_string(sectionsNow) + "; update refused");
        return false;
    }
    std::vector<std::set<long>> ins(sections_.size()), del(sections_.size());
    for (const auto& u : updates) {
        // Row bounds are checked per section below, once inserts and deletes are collected;
        // duplicate paths collapse in the sets.
        if (u.path.section < 0 || u.path.section >= numberOfSections() || u.path.row < 0) {
            QV_LOG("Invalid update: index path (" + std::to_string(u.path.section) + ", " + std::to_string(u.path.row) +
                   ") is outside the table; update refused");
            return false;
        }
        (u.insert ? ins : del)[u.path.section].insert(u.path.row);
    }
    for (long s = 0; s < numberOfSections(); ++s) {
        const long before = numberOfRowsInSection(s);
        const long after = std::max(0L, ds->numberOfRowsInSection(*this, s));
        const long inserted = static_cast<long>(ins[s].size());
        const long deleted = static_cast<long>(del[s].size());
        // Deleted rows must exist before the update and inserted rows after it; e.g. 5 rows with 2
        // inserted and 1 deleted need the data source to answer 6.
        const bool outOfRange = (!del[s].empty() && *del[s].rbegin() >= before) ||
                                (!ins[s].empty() && *ins[s].rbegin() >= after);
        if (after != before + inserted - deleted || outOfRange) {
            QV_LOG("Invalid update: invalid number of rows in section " + std::to_string(s) +
                   ". The number of rows after the update (" + std::to_string(after) +
                   ") must be equal to the number before the update (" + std::to_string(before) +
                   "), plus or minus the rows inserted or deleted (" + std::to_string(inserted) + " inserted, " +
                   std::to_string(deleted) + " deleted); update refused");
            return false;
        }
    }
    // Open actions are closed, since their row may move or go away.
    hideSwipeActions();
    auto moved = [&](const IndexPath& p) -> std::optional<IndexPath> {
        auto row = rowAfterUpdate(p.row, del[p.section], ins[p.section]);
        if (!row) return std::nullopt;
        return IndexPath{p.section, *row};
    };
    auto follow = [&](std::optional<IndexPath>& p) {
        if (p) p = moved(*p);
    };
    // Selection, highlight and swipe path follow their rows, and one on a deleted row becomes
    // empty.
    follow(selected_);
    follow(highlighted_);
    follow(swiping_);
    // The cells of rows that stay keep their content: they are re-keyed to their rows' new
    // paths and tile() moves them there. Only the cells of deleted rows go back to the pool,
    // and the data source is asked only for rows that come into view without a cell. Rows keep
    // their order, so the kept cells stay in row order among the subviews.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    std::vector<IndexPath> gone;
    for (const auto& [p, cell] : visible_) {
        if (auto to = moved(p)) kept.emplace(*to, cell);
        else gone.push_back(p);
    }
    // The cells are recycled after the loop, because recycle erases from visible_.
    for (const auto& p : gone) recycle(p);
    visible_ = std::move(kept);
    for (long s = 0; s < numberOfSections(); ++s) {
        Section& sec = sections_[s];
        // Runs of consecutive rows go in one erase each (a list capped at the front drops its
        // first rows on every update), taken from the back so the earlier numbers still hold.
        for (auto it = del[s].rbegin(); it != del[s].rend();) {
            const long last = *it;
            long first = last;
            // Example: deleting {2,3,4,7} erases row 7 first, then rows 2 to 4.
            for (++it; it != del[s].rend() && *it == first - 1; ++it) first = *it;
            sec.heights.erase(sec.heights.begin() + first, sec.heights.begin() + last + 1);
            sec.known.erase(sec.known.begin() + first, sec.known.begin() + last + 1);
            markRowsChanged(s, first);
        }
        // Inserts run in ascending order with their new numbers, so each lands at its final index;
        // e.g. inserting {1,2} into 3 rows puts old row 1 at index 3.
        for (long r : ins[s]) {
            sec.heights.insert(sec.heights.begin() + r, unaskedHeight());
            sec.known.insert(sec.known.begin() + r, false);
            markRowsChanged(s, r);
            if (!asksLazily()) ensureHeight({s, r});
        }
    }
    relayoutOffsets();
    // tile moves the kept cells to their new rects and fills rows that came into view.
    tile();
    return true;
}

// --- geometry

Rect TableView::rectForRow(const IndexPath& p) const {
    if (!acceptsRow(p, "the rect of")) return {};
    const Section& sec = sections_[p.section];
    // The y coordinate adds the section top, its header height and the row's start within the
    // section.
    return {0, sec.top + sec.header + sec.starts[p.row], bounds().width(), sec.heights[p.row]};
}

Rect TableView::rectForHeaderInSection(long s) const {
    if (s < 0 || s >= numberOfSections()) return {};
    return {0, sections_[s].top, bounds().width(), sections_[s].header};
}

IndexPath TableView::firstRowAtOrBelow(double y) const {
    // The first row whose bottom edge is below y (a zero-height row at y counts).
    auto sec = std::upper_bound(sections_.begin(), sections_.end(), y, [](double v, const Section& s) {
        // Sections lie in order of their tops, so binary search finds the first one whose rows end
        // below y; footers do not count, and a y past every section's rows gives (sectionCount,
        // 0).
        return v < s.top + s.header + s.rowsHeight;
    });
    if (sec == sections_.end()) return {numberOfSections(), 0};
    const long s = sec - sections_.begin();
    // local measures from the section's first row, so a y in the header gives row 0.
    const double local = y - sec->top - sec->header;
    long r = 0;
    if (local > 0) {
        auto it = std::upper_bound(sec->starts.begin(), sec->starts.end(), local);
        // This is the last row starting at or before local, e.g. for rows 44 high a local of 50
        // gives row 1.
        r = std::max(0L, static_cast<long>(it - sec->starts.begin()) - 1);
        while (r < static_cast<long>(sec->starts.size()) && sec->starts[r] + sec->heights[r] <= local &&
               sec->heights[r] > 0) {
            ++r;
        }
    }
    return {s, r};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    // Walks forward from the first row ending below the point and across section ends; a point in
    // a header or footer gives no row, because the next row starts below it.
    for (IndexPath i = firstRowAtOrBelow(p.y); i.section < numberOfSections();) {
        if (i.row >= numberOfRowsInSection(i.section)) {
            i = {i.section + 1, 0};
            continue;
        }
        const Rect r = rectForRow(i);
        if (r.minY() > p.y) return std::nullopt;
        if (p.y < r.maxY()) return i;
        ++i.row;
    }
    return std::nullopt;
}

void TableView::scrollToRow(const IndexPath& path, ScrollPosition position, bool animated) {
    // The row's height is asked and offsets are recomputed first, so the rect is exact even for a
    // row not yet shown.
    if (needsReload_) loadCounts();
    if (!acceptsRow(path, "a scroll to")) return;
    ensureHeight(path);
    relayoutOffsets();
    const Rect r = rectForRow(path);
    const double h = bounds().height();
    double y = contentOffset().y;
    switch (position) {
    case ScrollPosition::Top: y = r.minY(); break;
    case ScrollPosition::Middle: y = r.midY() - h / 2; break;
    case ScrollPosition::Bottom: y = r.maxY() - h; break;
    // None moves only as far as needed to bring the row's top or bottom edge into view, and not at
    // all when the row is already inside.
    case ScrollPosition::None:
        if (r.minY() < y) y = r.minY();
        else if (r.maxY() > y + h) y = r.maxY() - h;
        break;
    }
    // Clamped to the scrollable range, so e.g. Top for the last row stops at the maximum offset.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

// --- tiling

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A pending reload rebuilds everything; otherwise only offsets are recomputed, which also
    // takes up a new width.
    if (needsReload_) loadCounts();
    else relayoutOffsets();
    tile();
}

void TableView::contentOffsetDidChange(Point oldOffset) {
    (void)oldOffset;
    // A drag while a row's actions are open closes them.
    if (swiped_ && isDragging()) hideSwipeActions();
    if (loaded_) tile();
}

void TableView::tile() {
    // A call that reaches tile while it is already running returns at once.
    if (tiling_) return;
    if (needsReload_) loadCounts();
    tiling_ = true;
    const double top = contentOffset().y;
    const double bottom = top + bounds().height();
    std::vector<IndexPath> wanted;
    // Up to three passes: asking the real heights of newly seen rows moves the rows after them, so
    // the band is scanned again with the new offsets until a pass learns nothing.
    for (int pass = 0; pass < 3; ++pass) {
        wanted.clear();
        bool learned = false;
        for (IndexPath i = firstRowAtOrBelow(top); i.section < numberOfSections();) {
            if (i.row >= numberOfRowsInSection(i.section)) {
                i = {i.section + 1, 0};
                continue;
            }
            const Section& sec = sections_[i.section];
            const double y = sec.top + sec.header + sec.starts[i.row];
            if (y >= bottom) break;
            if (!sec.known[i.row]) {
                ensureHeight(i);
                learned = true;
            }
            // A row is wanted when it overlaps the band, and a zero-height row when it starts
            // inside the band.
            if (y + sec.heights[i.row] > top || (sec.heights[i.row] == 0 && y >= top)) wanted.push_back(i);
            ++i.row;
        }
        if (!learned) break;
        relayoutOffsets();
    }
    std::set<IndexPath> want(wanted.begin(), wanted.end());
    std::vector<IndexPath> gone;
    for (const auto& [p, cell] : visible_) {
        if (!want.count(p)) gone.push_back(p);
    }
    // Cells leaving the band are pooled before new cells are requested for the wanted rows.
    for (const auto& p : gone) recycle(p);
    auto ds = dataSource();
    auto d = tableDelegate();
    for (const auto& p : wanted) {
        auto it = visible_.find(p);
        if (it != visible_.end()) {
            // A cell already shown is only moved, since its offsets may have changed.
            it->second->setFrame(rectForRow(p));
            continue;
        }
        auto cell = ds ? ds->cellForRowAtIndexPath(*this, p) : nullptr;
        // A null cell is logged, and the row stays empty.
        if (!cell) {
            QV_LOG("table: the data source gave no cell for row " + std::to_string(p.row) + " of section " +
                   std::to_string(p.section));
            continue;
        }
        placeCell(cell, p);
        // willDisplayCell is called only for newly placed cells, not for those already shown.
        if (d) d->willDisplayCell(*this, *cell, p);
    }
    placeHeaderFooterViews();
    tiling_ = false;
}

void TableView::placeCell(const std::shared_ptr<TableViewCell>& cell, const IndexPath& p) {
    cell->setFrame(rectForRow(p));
    cell->setHidden(false);
    applySeparator(*cell);
    // Row order among the subviews, whatever order the rows came into view
    // in: below the next visible row's cell, else above the previous one's,
    // else behind everything.
    auto next = visible_.upper_bound(p);
    if (next != visible_.end()) {
        insertSubviewBelow(cell, next->second.get());
    } else if (!visible_.empty()) {
        insertSubviewAbove(cell, visible_.rbegin()->second.get());
    } else {
        insertSubview(cell, 0);
    }
    visible_[p] = cell;
    // The selected flag is set from selected_ on every placement, so a reused cell does not keep
    // an old selected look.
    cell->setSelected(selected_ == p);
}

void TableView::placeHeaderFooterViews() {
    if (headerView_) {
        Rect f = headerView_->frame();
        headerView_->setFrame({0, 0, bounds().width(), f.height()});
    }
    if (footerView_) {
        // The footer follows the last section's footer, or the table header when there are no
        // sections.
        const double y = sections_.empty() ? (headerView_ ? headerView_->frame().height() : 0)
                                           : sections_.back().top + sections_.back().header +
                                                 sections_.back().rowsHeight + sections_.back().footer;
        footerView_->setFrame({0, y, bounds().width(), footerView_->frame().height()});
    }
    const Rect visible = bounds();
    auto ds = dataSource();
    auto d = tableDelegate();
    for (long s = 0; s < numberOfSections(); ++s) {
        const Rect r = rectForHeaderInSection(s);
        // A section header view exists only while its rect is non-empty and overlaps the visible
        // bounds; it is removed otherwise and requested again when it returns.
        const bool shows = r.height() > 0 && r.maxY() > visible.minY() && r.minY() < visible.maxY();
        auto it = sectionHeaders_.find(s);
        if (!shows) {
            if (it != sectionHeaders_.end()) {
                it->second->removeFromSuperview();
                sectionHeaders_.erase(it);
            }
            continue;
        }
        if (it == sectionHeaders_.end()) {
            // A delegate view wins; otherwise a label is made from the data source's title, and a
            // section with neither shows nothing.
            std::shared_ptr<View> view = d ? d->viewForHeaderInSection(*this, s) : nullptr;
            if (!view && ds) {
                if (auto title = ds->titleForHeaderInSection(*this, s)) {
                    auto label = Label::make();
                    label->setText(*title);
                    view = label;
                }
            }
            if (!view) continue;
            addSubview(view);
            it = sectionHeaders_.emplace(s, view).first;
        }
        it->second->setFrame(r);
    }
}

void TableView::recycle(const IndexPath& path) {
    auto it = visible_.find(path);
    if (it == visible_.end()) return;
    auto cell = it->second;
    visible_.erase(it);
    // Closing the actions here drops the buttons and swipe state of a row whose cell leaves.
    if (swiped_ == path) hideSwipeActions();
    cell->removeFromSuperview();
    cells_.recycle(cell);
}

void TableView::recycleAll() {
    std::vector<IndexPath> all;
    // The paths are copied first, because recycle erases from visible_.
    for (const auto& [p, cell] : visible_) all.push_back(p);
    for (const auto& p : all) recycle(p);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path) {
    // Lays out first so the answer includes pending changes; a row not shown gives null.
    layoutIfNeeded();
    if (!acceptsRow(path, "the cell of")) return nullptr;
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    // visible_ is ordered by path, so the cells come in row order.
    for (const auto& [p, cell] : visible_) out.push_back(cell);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<IndexPath> out;
    for (const auto& [p, cell] : visible_) out.push_back(p);
    return out;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    // A linear search over the shown cells; a cell not shown gives empty.
    for (const auto& [p, c] : visible_) {
        if (c.get() == &cell) return p;
    }
    return std::nullopt;
}

std::shared_ptr<View> TableView::headerViewForSection(long section) {
    if (section < 0 || section >= numberOfSections()) {
        QV_LOG("table: the header of section " + std::to_string(section) + ", which the table does not have (" +
               std::to_string(numberOfSections()) + " sections): refused");
        return nullptr;
    }
    auto it = sectionHeaders_.find(section);
    return it == sectionHeaders_.end() ? nullptr : it->second;
}

// --- selection

void TableView::selectRow(std::optional<IndexPath> path, bool animated, ScrollPosition position) {
    // Only a non-empty path is checked; an empty one just clears the selection.
    if (path) {
        if (needsReload_) loadCounts();
        if (!acceptsRow(*path, "a selection of")) return;
    }
    if (selected_) {
        if (auto it = visible_.find(*selected_); it != visible_.end()) it->second->setSelected(false, animated);
    }
    selected_ = path;
    if (!path) return;
    if (auto it = visible_.find(*path); it != visible_.end()) it->second->setSelected(true, animated);
    if (position != ScrollPosition::None) scrollToRow(*path, position, animated);
}

void TableView::deselectRow(const IndexPath& path, bool animated) {
    if (!acceptsRow(path, "a deselection of")) return;
    // Deselecting a row other than the selected one does nothing.
    if (selected_ != path) return;
    selected_.reset();
    if (auto it = visible_.find(path); it != visible_.end()) it->second->setSelected(false, animated);
}

void TableView::touchesBegan(const TouchSet& touches) {
    // Nothing is highlighted while actions are open or selection is off.
    if (touches.empty() || swiped_ || !allowsSelection_) return;
    highlighted_ = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (highlighted_) {
        if (auto it = visible_.find(*highlighted_); it != visible_.end()) it->second->setHighlighted(true);
    }
}

void TableView::touchesEnded(const TouchSet& touches) {
    // Keeps the table alive through the delegate callback below.
    auto self = sharedSelf<TableView>();
    if (touches.empty()) return;
    if (swiped_) {
        // A tap while actions are open only closes them.
        hideSwipeActions();
        return;
    }
    // The row is taken where the touch lifts, not where it began.
    auto path = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (highlighted_) {
        if (auto it = visible_.find(*highlighted_); it != visible_.end()) it->second->setHighlighted(false);
    }
    highlighted_.reset();
    if (!path || !allowsSelection_) return;
    selectRow(path, false);
    // The delegate is told after the table selects the row, also when the row was already
    // selected.
    if (auto d = tableDelegate()) d->didSelectRowAtIndexPath(*this, *path);
}

void TableView::touchesCancelled(const TouchSet& touches) {
    (void)touches;
    if (highlighted_) {
        if (auto it = visible_.find(*highlighted_); it != visible_.end()) it->second->setHighlighted(false);
    }
    highlighted_.reset();
}

// --- row actions

bool TableView::showSwipeActions(const IndexPath& path) {
    layoutIfNeeded();
    if (!acceptsRow(path, "the actions of")) return false;
    // Any open row is closed first, so at most one row shows actions.
    hideSwipeActions();
    auto d = tableDelegate();
    auto cell = cellForRowAtIndexPath(path);
    if (!d || !cell) return false;
    actions_ = d->editActionsForRowAtIndexPath(*this, path);
    if (actions_.empty()) return false;
    swiped_ = path;
    const Rect b = cell->bounds();
    // The buttons sit side by side against the cell's right edge, e.g. 3 actions fill the last 3 *
    // kActionButtonWidth points in order.
    const double total = kActionButtonWidth * static_cast<double>(actions_.size());
    for (size_t i = 0; i < actions_.size(); ++i) {
        auto action = actions_[i];
        auto button = Button::make(Button::Type::Custom,
                                   Rect{b.width() - total + kActionButtonWidth * static_cast<double>(i), 0,
                                        kActionButtonWidth, b.height()});
        button->setTitle(action->title());
        button->setBackgroundColor(action->backgroundColor());
        std::weak_ptr<TableView> weak = weakSelf<TableView>();
        button->addTarget(
            [weak, action](Control&) {
                auto table = weak.lock();
                if (!table || !table->swiped_) return;
                const IndexPath p = *table->swiped_;
                table->hideSwipeActions();
                action->perform(p);
            },
            ControlEvent::TouchUpInside);
        cell->addSubview(button);
        actionButtons_.push_back(button);
    }
    Rect content = cell->contentView()->frame();
    // The content view slides left by the buttons' total width to reveal them.
    content.origin.x = -total;
    cell->contentView()->setFrame(content);
    return true;
}

void TableView::hideSwipeActions() {
    if (!swiped_) return;
    const IndexPath path = *swiped_;
    // The path is copied and the state cleared before cleanup, so a call that reaches here again
    // returns at once.
    swiped_.reset();
    for (const auto& b : actionButtons_) b->removeFromSuperview();
    actionButtons_.clear();
    actions_.clear();
    if (auto it = visible_.find(path); it != visible_.end()) {
        Rect content = it->second->contentView()->frame();
        // The content view returns to x 0, provided the row's cell is still shown.
        content.origin.x = 0;
        it->second->contentView()->setFrame(content);
    }
}

bool TableView::shouldCapturePan(PanGestureRecognizer& pan) {
    const Point t = pan.translationInView(this);
    // A mostly vertical drag stays with the scroll view.
    if (std::abs(t.x) <= std::abs(t.y)) return false;
    if (swiped_) return true;  // a sideways drag closes the open row
    // Only a leftward drag opens actions, and only on a row for which the delegate returns at
    // least one action.
    if (t.x >= 0) return false;
    auto path = indexPathForRowAtPoint(pan.locationInView(this));
    auto d = tableDelegate();
    if (!path || !d || d->editActionsForRowAtIndexPath(*this, *path).empty()) return false;
    swiping_ = path;
    return true;
}

void TableView::handleCapturedPan(PanGestureRecognizer& pan) {
    using State = GestureRecognizer::State;
    if (pan.state() != State::Ended && pan.state() != State::Cancelled) return;
    const Point t = pan.translationInView(this);
    auto path = std::exchange(swiping_, std::nullopt);
    // A pan that ends more than half a button's width to the left opens the row's actions; any
    // other end, including a cancel, closes them.
    if (pan.state() == State::Ended && path && t.x < -kActionButtonWidth / 2) showSwipeActions(*path);
    else hideSwipeActions();
}

void TableView::appendDebugProperties(DebugProperties& out) const {
    ScrollView::appendDebugProperties(out);
    out.emplace_back("sections", std::to_string(sections_.size()));
    if (style_ == Style::Grouped) out.emplace_back("style", "grouped");
    out.emplace_back("separator", separatorStyle_ == SeparatorStyle::None ? "none" : "singleLine");
    // The inset and colour are listed only when separators are shown.
    if (separatorStyle_ != SeparatorStyle::None) {
        out.emplace_back("separatorInset", DebugFormat::insets(separatorInset_));
        if (separatorColor_) out.emplace_back("separatorColor", separatorColor_->describe());
    }
}

}  // namespace ui
