#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/Button.h"
#include "ui/CellReusePool.h"
#include "ui/IndexPath.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TableViewRowAction.h"

namespace ui {

// A vertical list of rows in sections, virtualised.
//
// Cells: only rows that intersect the visible bounds have cells. Cells that
// scroll out go back to a reuse pool per identifier; dequeueReusableCell
// hands out a pooled cell (after prepareForReuse) or builds one from the
// class or layout registered for the identifier, and answers null for an
// identifier that was never registered and has no pooled cell.
//
// Heights: every row's height is asked of the delegate (none: rowHeight) at
// reload, so the content size is true from the start. With an estimated row
// height set (above 0) a row is asked only when it is about to show, and
// counts as the estimate until then. Asked heights are cached until a reload
// (or a reload of the row). The content size is computed without building any
// cell: the table header, then per section the header, the rows and the
// footer, then the table footer. Section header and footer heights are asked
// for every section at reload; without a delegate answer they are 0 in plain
// tables (28 with a title) and 18 in grouped ones (38 with a title). Row
// offsets are worked out again only from a changed row on, so a layout pass
// costs the same however long the table.
//
// Cells sit among the table's subviews in row order, behind the table's own
// views (header, footer, section headers, refresh controls). Each placed cell
// shows the table's separator (single line: a hairline in the separator
// colour along its bottom, inset by the cell's own separator inset when it
// set one, else the table's; none: no line).
//
// Updates: insertRows and deleteRows (alone or between beginUpdates and
// endUpdates) check every section's new count from the data source against
// the old count plus inserted less deleted rows; a mismatch logs a debug line
// "Invalid update: ..." and refuses the update (the table keeps its old rows
// until the next reloadData). An accepted update keeps the cells of the rows
// that stay, content and all: each is re-keyed to its row's new index path and
// moved to its new frame (a move alone does not redraw it). The cells of
// deleted rows go back to the pool, and the data source is asked only for the
// rows that come into view without a cell. The selection, and a row under a
// finger, move with their rows; open row actions are hidden. The row
// animation is recorded only. reloadRows asks the data source for its rows
// again.
//
// Selection: single. A tap on a row selects it and calls
// didSelectRowAtIndexPath (not when allowsSelection is off); selectRow in
// code calls nothing on the delegate.
//
// Index paths: every method that takes one checks it against the counts last
// loaded before it touches anything, and refuses a path outside them (a row
// past the end, a negative one, a section the table does not have, a path
// kept from before the data changed): no effect, a null cell or an empty
// rect, one log line. Rows the data source has gained since the last load are
// outside until reloadData (or an accepted insert) loads them. Before the
// first load, scrollToRow and selectRow load the counts first.
//
// Row actions: a leftward swipe on a row whose delegate answers actions
// reveals them as buttons at the row's right end; a tap on one hides them and
// runs its handler with the row's index path; a tap elsewhere, a scroll or a
// reload hides them.
class TableView : public ScrollView {
    QV_VIEW_CLASS(TableView, ScrollView)
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    using CellFactory = CellReusePool<TableViewCell>::Factory;

    static constexpr double kActionButtonWidth = 74;

    static std::shared_ptr<TableView> make(const Rect& frame = {}, Style style = Style::Plain) {
        return foundation::Object::create<TableView>(frame, style);
    }
    explicit TableView(const Rect& frame = {}, Style style = Style::Plain);
    ~TableView() override;

    Style style() const { return style_; }

    // --- data source and delegate (held weakly)
    void setDataSource(std::weak_ptr<TableViewDataSource> ds) { dataSource_ = std::move(ds); }
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setTableDelegate(std::weak_ptr<TableViewDelegate> d);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }

    // --- settings
    static Color defaultSeparatorColor();
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h);
    // 0 (the default): heights are asked for every row at reload.
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double h);
    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle s);
    // Null: defaultSeparatorColor().
    std::optional<Color> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<Color> c);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& e);
    EdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(const EdgeInsets& e) { layoutMargins_ = e; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }

    // --- header and footer views (the header's height counts in the content)
    const std::shared_ptr<View>& tableHeaderView() const { return headerView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return footerView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    // --- reuse
    // Cell must be a TableViewCell with a constructor Cell(TableViewCell::Style, std::string
    // reuseIdentifier) (e.g. `using TableViewCell::TableViewCell;`); the table builds it with
    // the default style.
    template <class Cell>
    void registerClass(const std::string& reuseId) {
        static_assert(std::is_base_of_v<TableViewCell, Cell>, "registerClass<Cell>: Cell must derive from TableViewCell");
        static_assert(std::is_constructible_v<Cell, TableViewCell::Style, std::string>,
                      "registerClass<Cell> needs a constructor Cell(TableViewCell::Style, std::string reuseIdentifier)");
        registerFactory(reuseId, [](const std::string& id) {
            return std::static_pointer_cast<TableViewCell>(foundation::Object::create<Cell>(TableViewCell::Style::Default, id));
        });
    }
    // Cells built through LayoutRegistry::load<TableViewCell>(layoutName).
    void registerLayout(const std::string& layoutName, const std::string& reuseId);
    void registerFactory(const std::string& reuseId, CellFactory factory);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseId);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseId, const IndexPath& path);

    // --- data
    void reloadData();
    void reloadRows(const std::vector<IndexPath>& paths, RowAnimation animation = RowAnimation::None);
    void beginUpdates();
    // Applies the batched inserts and deletes; false when refused.
    bool endUpdates();
    // False when the count check refused the update.
    bool insertRows(const std::vector<IndexPath>& paths, RowAnimation animation = RowAnimation::Fade);
    bool deleteRows(const std::vector<IndexPath>& paths, RowAnimation animation = RowAnimation::Fade);
    RowAnimation lastRowAnimation() const { return lastAnimation_; }
    long numberOfSections() const;
    long numberOfRowsInSection(long section) const;

    // --- geometry (content coordinates)
    Rect rectForRow(const IndexPath& path) const;
    Rect rectForHeaderInSection(long section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;
    void scrollToRow(const IndexPath& path, ScrollPosition position, bool animated);

    // --- cells on screen (placing them first when needed)
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& path);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::shared_ptr<View> headerViewForSection(long section);

    // --- selection
    void selectRow(std::optional<IndexPath> path, bool animated, ScrollPosition position = ScrollPosition::None);
    void deselectRow(const IndexPath& path, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

    // --- row actions
    // Reveals the row's actions as a swipe would; false when it has none.
    bool showSwipeActions(const IndexPath& path);
    void hideSwipeActions();
    std::optional<IndexPath> swipedRow() const { return swiped_; }
    const std::vector<std::shared_ptr<Button>>& swipeActionButtons() const { return actionButtons_; }

    // --- counters for tests and benchmarks
    // Cells built from registrations, and row heights asked of the delegate
    // (or taken from rowHeight) since creation.
    long cellsBuilt() const { return cells_.cellsBuilt(); }
    long heightRequests() const { return heightRequests_; }

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    void appendDebugProperties(DebugProperties& out) const override;

protected:
    void contentOffsetDidChange(Point oldOffset) override;
    bool shouldCapturePan(PanGestureRecognizer& pan) override;
    void handleCapturedPan(PanGestureRecognizer& pan) override;

private:
    struct Section {
        double header = 0;
        double footer = 0;
        std::vector<double> heights;   // asked heights, or the estimate until asked
        std::vector<bool> known;
        std::vector<double> starts;    // row offsets from the first row
        double top = 0;                // section start in content coordinates
        double rowsHeight = 0;
        size_t dirtyFrom = 0;          // starts are right below this row
    };
    struct Update {
        bool insert;
        IndexPath path;
    };

    // Whether the row is one of the counts last loaded; acceptsRow also logs a refusal.
    bool holdsRow(const IndexPath& path) const;
    bool acceptsRow(const IndexPath& path, std::string_view what) const;
    void loadCounts();
    void measureSection(long s);
    void relayoutOffsets();
    double ensureHeight(const IndexPath& path);
    // The height a row not asked yet counts as.
    double unaskedHeight() const;
    void askEveryHeight();
    bool asksLazily() const { return estimatedRowHeight_ > 0; }
    void forgetHeight(const IndexPath& path);
    void markRowsChanged(long section, long fromRow);
    void placeCell(const std::shared_ptr<TableViewCell>& cell, const IndexPath& path);
    void applySeparator(TableViewCell& cell) const;
    void applySeparatorsToVisibleCells();
    void tile();
    void recycle(const IndexPath& path);
    void recycleAll();
    bool applyUpdates(std::vector<Update> updates);
    IndexPath firstRowAtOrBelow(double y) const;
    void placeHeaderFooterViews();

    Style style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = 44;
    double estimatedRowHeight_ = 0;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    std::optional<Color> separatorColor_;
    EdgeInsets separatorInset_{0, 15, 0, 0};
    EdgeInsets layoutMargins_{8, 8, 8, 8};
    bool allowsSelection_ = true;
    std::shared_ptr<View> headerView_;
    std::shared_ptr<View> footerView_;

    CellReusePool<TableViewCell> cells_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<long, std::shared_ptr<View>> sectionHeaders_;

    std::vector<Section> sections_;
    bool loaded_ = false;
    bool needsReload_ = true;
    bool tiling_ = false;
    int updateDepth_ = 0;
    std::vector<Update> pending_;
    RowAnimation lastAnimation_ = RowAnimation::None;

    std::optional<IndexPath> selected_;
    std::optional<IndexPath> highlighted_;
    std::optional<IndexPath> swiped_;
    std::optional<IndexPath> swiping_;
    std::vector<std::shared_ptr<TableViewRowAction>> actions_;
    std::vector<std::shared_ptr<Button>> actionButtons_;

    long heightRequests_ = 0;
};

}  // namespace ui
