/*
 * Tests a table view driven by a data source: cell registration and reuse, row-height measurement
 * with and without an estimate, separators, section headers, batched insert and delete checks,
 * selection, swipe actions, scrolling, and refusal of index paths outside the loaded rows. Every
 * test runs in the TableViewTest fixture, which puts a 320×440 table in the test window with one
 * TableRows object as both data source and delegate; some tests swap in ItemRows or Names as the
 * data source. The recording vectors on those helpers (asked, displayed, selected, built) let a
 * test count exactly which rows the table queried. Log capture is turned on per test through
 * captureLog and cleared in TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "support/ListDriver.h"
#include "support/ViewDump.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

using namespace ui;
using qvtest::ListDriver;
using qvtest::TouchDriver;

namespace {

// A list of sections of "s.r" rows, optional per-row heights and row actions.
class TableRows : public TableViewDataSource, public TableViewDelegate {
public:
    // Rows per section. The section count is this vector's size, so {} means no sections and {0}
    // means one empty section.
    std::vector<long> counts{100};
    // A row missing from the map answers no height, which leaves it at the table's rowHeight or
    // estimate. An entry of 0 is an answer, not a missing one.
    std::map<IndexPath, double> heights;
    std::vector<std::string> titles;
    // asked gets one entry per height query, in query order, so its size counts every measurement
    // the table made. displayed and selected record willDisplay and didSelect callbacks the same
    // way.
    std::vector<IndexPath> asked, displayed, selected;
    std::vector<std::pair<std::string, IndexPath>> actionsRun;
    bool withActions = false;

    long numberOfSectionsInTableView(TableView&) override { return static_cast<long>(counts.size()); }
    long numberOfRowsInSection(TableView&, long s) override { return counts[s]; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        auto cell = t.dequeueReusableCell("RowCellId", p);
        // The null check matters because dequeueReusableCell returns null for a path the table
        // refuses, as the last test drives it to.
        if (cell) cell->textLabel()->setText(std::to_string(p.section) + "." + std::to_string(p.row));
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, long s) override {
        // Sections past the end of titles get no header title.
        if (s < static_cast<long>(titles.size())) return titles[s];
        return std::nullopt;
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& p) override {
        asked.push_back(p);
        auto it = heights.find(p);
        return it == heights.end() ? std::nullopt : std::optional<double>(it->second);
    }
    void willDisplayCell(TableView&, TableViewCell&, const IndexPath& p) override { displayed.push_back(p); }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override { selected.push_back(p); }
    void scrollViewWillBeginDragging(ScrollView&) override { ++drags; }
    int drags = 0;
    std::vector<std::shared_ptr<TableViewRowAction>> editActionsForRowAtIndexPath(TableView&, const IndexPath&) override {
        // Returning an empty list is what makes a swipe open nothing.
        if (!withActions) return {};
        // Both actions share this recorder, so actionsRun shows which action ran, by its title,
        // and for which row.
        auto record = [this](TableViewRowAction& a, const IndexPath& p) { actionsRun.emplace_back(a.title(), p); };
        return {TableViewRowAction::make(TableViewRowAction::Style::Destructive, "Delete", record),
                TableViewRowAction::make(TableViewRowAction::Style::Normal, "Mute", record)};
    }
};

class TableViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        rows = std::make_shared<TableRows>();
        // 440 points tall, so ten 44-point rows fill it exactly; several counts below are derived
        // from this.
        table = TableView::make({0, 0, 320, 440});
        table->registerClass<TableViewCell>("RowCellId");
        table->setDataSource(rows);
        // The table's references to these are weak; the fixture's shared_ptr keeps the object
        // alive, as the drag test shows by resetting rows.
        table->setTableDelegate(rows);
        window()->addSubview(table);
    }
    void TearDown() override {
        // Cleared here so a capture set by captureLog never outlives the fixture whose log vector
        // it writes into.
        foundation::Log::setCapture(nullptr);
        UiTest::TearDown();
    }
    std::vector<std::string> captureLog() {
        // Every log line after this call is appended to log; loops call log.clear so each case
        // counts only its own lines.
        foundation::Log::setCapture([this](const std::string& line) { log.push_back(line); });
        return {};
    }
    std::shared_ptr<TableRows> rows;
    std::shared_ptr<TableView> table;
    std::vector<std::string> log;
};

TEST_F(TableViewTest, CellDefaultsAndReuseRegistrations) {
    auto fresh = TableViewCell::make();
    // A cell made outside a table is 320 by 44.
    EXPECT_EQ(fresh->frame(), (Rect{0, 0, 320, 44}));
    EXPECT_TRUE(fresh->textLabel()->isDescendantOf(fresh->contentView().get()));
    // The default style has no detail label; the Subtitle cell built below has one.
    EXPECT_EQ(fresh->detailTextLabel(), nullptr);
    EXPECT_EQ(fresh->selectionStyle(), TableViewCell::SelectionStyle::Default);
    fresh->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    fresh->layoutIfNeeded();
    // A disclosure indicator narrows the content view by kAccessoryWidth from the full 320.
    EXPECT_EQ(fresh->contentView()->frame().width(), 320 - TableViewCell::kAccessoryWidth);

    // This runs before captureLog, so any line it logs is not counted.
    EXPECT_EQ(table->dequeueReusableCell("Unknown"), nullptr);
    captureLog();
    // With a path, an unregistered identifier gives null and exactly one log line.
    EXPECT_EQ(table->dequeueReusableCell("Unknown", {0, 3}), nullptr);
    EXPECT_EQ(log.size(), 1u);
    auto cell = table->dequeueReusableCell("RowCellId");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "RowCellId");
    EXPECT_EQ(cell->frame().height(), 44);  // fresh, whatever the table's row height

    // A layout registration builds through the layout registry; a recycled
    // cell comes back before a new one is built.
    LayoutRegistry::shared().add("LiveCell", [](LayoutBuilder& b) {
        // topLevel makes this Subtitle cell the result of the registration, and the tag lets the
        // test tell that the cell came from this builder.
        auto c = b.topLevel(TableViewCell::make(TableViewCell::Style::Subtitle));
        c->setTag(7);
    });
    // Binds the registry entry "LiveCell" to the reuse identifier "LiveCellId"; the dequeued cell
    // carries the identifier, not the layout name.
    table->registerLayout("LiveCell", "LiveCellId");
    auto fromLayout = table->dequeueReusableCell("LiveCellId", {0, 0});
    ASSERT_NE(fromLayout, nullptr);
    EXPECT_EQ(fromLayout->tag(), 7);
    EXPECT_EQ(fromLayout->reuseIdentifier(), "LiveCellId");
    EXPECT_NE(fromLayout->detailTextLabel(), nullptr);
    // The registry is shared, so the entry is removed to keep it out of later tests.
    LayoutRegistry::shared().remove("LiveCell");
}

TEST_F(TableViewTest, WithAnEstimateOnlyVisibleRowsGetCellsAndHeightsWhileTheContentSizeNeedsNone) {
    // With rowHeight and estimate both 50, the content height is 1000 × 50 = 50000 without a
    // single height query or cell.
    rows->counts = {1000};
    table->setRowHeight(50);
    table->setEstimatedRowHeight(50);
    table->reloadData();
    EXPECT_EQ(table->contentSize(), (Size{320, 50000}));  // known before any cell
    EXPECT_EQ(table->cellsBuilt(), 0);
    EXPECT_TRUE(rows->asked.empty());

    // Asking for the visible rows forces layout. Only those rows are measured, built and announced
    // through willDisplay.
    EXPECT_EQ(ListDriver::visibleRows(*table).size(), 9u);  // 440 / 50, rounded up
    EXPECT_EQ(rows->asked.size(), 9u);
    EXPECT_EQ(table->cellsBuilt(), 9);
    EXPECT_EQ(rows->displayed.size(), 9u);

    // At the end the offset is 50000 − 440 = 49560, and 49560 / 50 = 991.2, so rows 991 to 999
    // show: nine rows again.
    ListDriver::scrollToEnd(*table);
    const auto last = ListDriver::visibleRows(*table);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), (IndexPath{0, 999}));
    EXPECT_EQ(last.front(), (IndexPath{0, 991}));
    EXPECT_EQ(table->cellsBuilt(), 9);  // the old cells were reused
    // The nine rows that came into view were measured as they arrived, so queries rise from 9 to
    // 18 while no new cell is built.
    EXPECT_EQ(rows->asked.size(), 18u);
    // No other views were added, so the subviews are exactly the nine cells.
    EXPECT_EQ(table->subviews().size(), 9u);

    // Heights of their own shift what follows once asked; untouched rows stay estimated.
    rows->heights[{0, 0}] = 0;
    rows->heights[{0, 1}] = 100;
    rows->asked.clear();
    table->reloadData();
    table->setContentOffset({0, 0});
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForRow({0, 2}), (Rect{0, 100, 320, 50}));
    EXPECT_EQ(table->contentSize().height, 50000 - 50 + 50);
}

TEST_F(TableViewTest, WithoutAnEstimateEveryHeightIsAskedAtReloadSoTheContentSizeIsTrue) {
    // A delegate answering 63 pt while rowHeight stays 44.
    rows->counts = {30, 5};
    // Section 0 answers 63 for all 30 rows. Section 1 answers only for row 2, so its other four
    // rows fall back to rowHeight 44.
    for (long r = 0; r < 30; ++r) rows->heights[IndexPath::forRow(r, 0)] = 63;
    rows->heights[IndexPath::forRow(2, 1)] = 10;
    table->reloadData();
    // With no estimate every row is measured at reload, 30 + 5 = 35 queries, yet no cell is built.
    EXPECT_EQ(rows->asked.size(), 35u);
    EXPECT_EQ(table->cellsBuilt(), 0);
    // 30 × 63 + 4 × 44 + 10 = 1890 + 176 + 10 = 2076. There are no headers because titles is
    // empty.
    EXPECT_EQ(table->contentSize().height, 30 * 63 + 4 * 44 + 10);
    EXPECT_EQ(table->rectForRow(IndexPath::forRow(0, 1)), (Rect{0, 30 * 63, 320, 44}));

    // Layout and scrolling ask nothing more; a reloaded row is asked again and
    // only what follows it moves.
    ListDriver::scrollToEnd(*table);
    EXPECT_EQ(rows->asked.size(), 35u);
    rows->heights[IndexPath::forRow(10, 0)] = 100;
    // Only the reloaded row is measured again, making 36 queries. Row 10 grows from 63 to 100, so
    // every row after it moves down by 37 and rows above it stay where they were.
    table->reloadRows({IndexPath::forRow(10, 0)});
    EXPECT_EQ(rows->asked.size(), 36u);
    EXPECT_EQ(table->rectForRow(IndexPath::forRow(10, 0)), (Rect{0, 10 * 63, 320, 100}));
    EXPECT_EQ(table->rectForRow(IndexPath::forRow(11, 0)), (Rect{0, 10 * 63 + 100, 320, 63}));
    // Row 4 of section 1 comes after section 0 (30 × 63 + 37) and rows 0 to 3 of section 1: 44 +
    // 44 + 10 + 44 = 3 × 44 + 10.
    EXPECT_EQ(table->rectForRow(IndexPath::forRow(4, 1)), (Rect{0, 30 * 63 + 37 + 3 * 44 + 10, 320, 44}));
    EXPECT_EQ(table->contentSize().height, 30 * 63 + 37 + 4 * 44 + 10);

    // Inserted rows are asked at once; a changed rowHeight reaches the rows
    // without an answer of their own.
    rows->counts = {31, 5};
    // An insert outside beginUpdates is an update on its own, and it returns whether it was
    // accepted.
    ASSERT_TRUE(table->insertRows({IndexPath::forRow(0, 0)}));
    EXPECT_EQ(table->rectForRow(IndexPath::forRow(0, 0)).height(), 63);  // row 0 answers 63
    // Only rows without a height of their own follow the new rowHeight. Row 0 of section 1 becomes
    // 20, while row 2 of section 1 keeps its 10.
    table->setRowHeight(20);
    EXPECT_EQ(table->rectForRow(IndexPath::forRow(0, 1)).height(), 20);
    EXPECT_EQ(table->rectForRow(IndexPath::forRow(2, 1)).height(), 10);
}

TEST_F(TableViewTest, CellsStayInRowOrderAmongTheSubviewsWhateverTheScrollHistory) {
    rows->counts = {100};
    auto header = View::make({0, 0, 320, 30});
    // The 30-point header is a subview of the table next to the cells, which the last check relies
    // on.
    table->setTableHeaderView(header);
    table->reloadData();
    // Scrolling to the end and then back up to 600 and 300 makes rows arrive above the existing
    // cells. That is where a cell could be inserted out of order.
    ListDriver::scrollToEnd(*table);
    table->setContentOffset({0, 600});  // rows come in above the visible ones
    table->layoutIfNeeded();
    table->setContentOffset({0, 300});
    table->layoutIfNeeded();
    std::vector<IndexPath> order;
    // Collects only the cell subviews, in subview order, and maps each one back to its row.
    for (const auto& sub : table->subviews()) {
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(sub)) order.push_back(*table->indexPathForCell(*cell));
    }
    EXPECT_EQ(order, table->indexPathsForVisibleRows());
    EXPECT_EQ(table->subviews().back(), header) << "the table's own views stay in front of the cells";
}

TEST_F(TableViewTest, SeparatorsLieAlongEachRowsBottomInTheTablesStyleAndInsets) {
    // Three rows at the default inset, so the first row's separator is 320 − 15 = 305 points wide
    // and sits on the row's bottom edge.
    rows->counts = {3};
    table->reloadData();
    table->layoutIfNeeded();
    auto first = table->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->separatorView(), nullptr);
    // One device pixel expressed in points, used both as the line's height and as its offset from
    // the row bottom.
    const double hairline = 1 / Screen::main().scale();
    EXPECT_EQ(first->separatorView()->frame(), (Rect{15, 44 - hairline, 305, hairline}));
    EXPECT_EQ(first->separatorView()->backgroundColor(), std::optional<Color>(TableView::defaultSeparatorColor()));
    // Drawn as one device pixel along the row's bottom, from the inset on.
    Renderer::Options twice;
    twice.scale = 2;
    // At scale 2 the first row's bottom edge, 44 points down, is pixel row 88, so the line covers
    // pixel row 87. x = 100 px is past the 15-point (30 px) inset, while x = 20 px lies inside it.
    const auto pixels = Renderer::renderBitmap(*window(), twice);
    EXPECT_EQ(pixels.pixel(100, 87), (image::Bitmap::Pixel{200, 199, 204, 255}));
    EXPECT_EQ(pixels.pixel(20, 87), (image::Bitmap::Pixel{255, 255, 255, 255})) << "inside the inset";
    EXPECT_EQ(pixels.pixel(100, 85), (image::Bitmap::Pixel{255, 255, 255, 255})) << "above the line";

    // The table's inset and colour reach the cells on screen; a cell's own inset wins.
    auto second = table->cellForRowAtIndexPath(IndexPath::forRow(1, 0));
    // This cell's own inset of 70 left and 10 right gives a width of 320 − 70 − 10 = 240. The
    // table inset set next does not override it.
    second->setSeparatorInset({0, 70, 0, 10});
    // Setting the table's inset and colour updates cells already on screen without a reload.
    table->setSeparatorInset({0, 0, 0, 0});
    table->setSeparatorColor(Color::red());
    EXPECT_EQ(first->separatorView()->frame().minX(), 0);
    EXPECT_EQ(first->separatorView()->backgroundColor(), std::optional<Color>(Color::red()));
    EXPECT_EQ(second->separatorView()->frame(), (Rect{70, 44 - hairline, 240, hairline}));

    // Style None removes the separator view entirely instead of hiding it.
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    EXPECT_EQ(first->separatorView(), nullptr);
    // The test-support dump reports the table's separator style as text.
    EXPECT_NE(qvtest::ViewDump::dump(*table).find("separator=none"), std::string::npos);
}

namespace {

// A cell with a name placed by constraints (its text size decides its width)
// and a count at the right edge.
class NameCell : public TableViewCell {
    QV_VIEW_CLASS(NameCell, TableViewCell)
public:
    NameCell(Style style, std::string reuseIdentifier) : TableViewCell(style, std::move(reuseIdentifier)) {}
    std::shared_ptr<Label> name = Label::make();
    std::shared_ptr<Label> count = Label::make();

protected:
    // The base class's didCreate runs first. The name is then pinned 15 points from the left and
    // the count 15 points from the right, both centred vertically. Neither gets a width, so each
    // label's width comes from its text.
    void didCreate() override {
        TableViewCell::didCreate();
        contentView()->addSubview(name);
        contentView()->addSubview(count);
        LayoutConstraintMaker::make(name, [](LayoutConstraintMaker& m) {
            m.left().equalToSuperview().offset(15);
            m.centerY().equalToSuperview();
        });
        LayoutConstraintMaker::make(count, [](LayoutConstraintMaker& m) {
            m.right().equalToSuperview().offset(-15);
            m.centerY().equalToSuperview();
        });
    }
};

class Names : public TableViewDataSource {
public:
    std::vector<std::string> names;
    long numberOfRowsInSection(TableView&, long) override { return static_cast<long>(names.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        // The cast relies on "NameCell" being registered with the NameCell class, which the test
        // below does before it sets this data source.
        auto cell = std::static_pointer_cast<NameCell>(t.dequeueReusableCell("NameCell", p));
        cell->name->setText(names[static_cast<size_t>(p.row)]);
        // Row 19 shows "190 fans", the text the final check expects.
        cell->count->setText(std::to_string(p.row * 10) + " fans");
        return cell;
    }
};

}  // namespace

TEST_F(TableViewTest, AReusedCellLaysOutItsLongerTextWithoutBeingAskedAndReadsInOrder) {
    auto names = std::make_shared<Names>();
    // Rows 0–9 get a short name and rows 10–19 a long one, so scrolling to the end puts long names
    // into cells that held short ones.
    for (int i = 0; i < 20; ++i) names->names.push_back(i < 10 ? "Al" : "Alexandra Konstantinopoulou");
    table->registerClass<NameCell>("NameCell");
    table->setDataSource(names);
    // An empty weak pointer removes the fixture's delegate, so no row gives its own height and
    // every row is 44 points.
    table->setTableDelegate(std::weak_ptr<TableViewDelegate>());
    table->reloadData();
    // Lets queued layout and display work run before and after the scroll.
    runUntilIdle();
    ListDriver::scrollToEnd(table);
    runUntilIdle();
    const auto cells = ListDriver::visibleCellsAs<NameCell>(table);
    ASSERT_FALSE(cells.empty());
    // Ten 44-point rows fill the 440-point table, plus at most one partly shown row, so 20 rows
    // need no more than 11 cells.
    EXPECT_LE(table->cellsBuilt(), 11) << "the long names went into reused cells";
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell->name->text());
        // A width equal to the intrinsic width means the reused cell's constraints were solved
        // again for the long text, not kept at the short name's width.
        EXPECT_EQ(cell->name->frame().width(), cell->name->intrinsicContentSize().width);
        EXPECT_FALSE(cell->name->isTruncated());
    }
    // What a cell shows, in reading order: the name, then the count to its right.
    EXPECT_EQ(ListDriver::visibleTexts(table).back(), "Alexandra Konstantinopoulou 190 fans");
}

TEST_F(TableViewTest, SectionsHeadersAndTheTableHeaderShapeTheContent) {
    // Two sections with 2 and 3 rows, titled "A" and "B". In the plain style each titled header is
    // 28 points tall.
    rows->counts = {2, 3};
    rows->titles = {"A", "B"};
    auto header = View::make({0, 0, 320, 151});
    table->setTableHeaderView(header);
    auto footer = View::make({0, 0, 320, 0});
    // A zero-height footer is placed at the bottom of the content and adds no height.
    table->setTableFooterView(footer);
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->rectForHeaderInSection(0), (Rect{0, 151, 320, 28}));
    // Row 0 of section 1 follows the table header (151), header A (28), two rows (88) and header B
    // (28).
    EXPECT_EQ(table->rectForRow({1, 0}), (Rect{0, 151 + 28 + 88 + 28, 320, 44}));
    // 151 + 2 × 28 + 5 × 44 = 151 + 56 + 220 = 427.
    EXPECT_EQ(table->contentSize().height, 151 + 2 * 28 + 5 * 44);
    table->layoutIfNeeded();
    // Section header views exist only after layout, which is why layoutIfNeeded runs first.
    auto sectionHeader = table->headerViewForSection(1);
    ASSERT_NE(sectionHeader, nullptr);
    EXPECT_EQ(sectionHeader->displayedText(), "B");
    EXPECT_EQ(footer->frame().origin.y, table->contentSize().height);

    auto grouped = TableView::make({0, 0, 320, 440}, TableView::Style::Grouped);
    grouped->setDataSource(rows);
    grouped->reloadData();
    // The grouped style gives the same titled header 38 points.
    EXPECT_EQ(grouped->rectForHeaderInSection(0).height(), 38);
}

TEST_F(TableViewTest, InsertAndDeleteMustMatchTheDataSourceOrAreRefused) {
    // Two sections of 44-point rows without headers; the second one's rows
    // start where the first one's end.
    rows->counts = {5, 2};
    table->reloadData();
    table->layoutIfNeeded();
    // Row 3 of section 0 is selected. IndexPath braces read section then row, as the cases below
    // show when a row goes in above this one and the selection moves to {0, 4}.
    table->selectRow(IndexPath{0, 3}, false);
    captureLog();

    struct Case {
        std::vector<long> newCounts;
        std::vector<IndexPath> inserted, deleted;
        // Whether endUpdates should accept the batch. rowsAfter and selectedAfter are the table's
        // state afterwards in either case.
        bool accepted;
        std::vector<long> rowsAfter;
        std::optional<IndexPath> selectedAfter;
    };
    // Each case starts where the previous one ended. In the mixed case, deleting old row 2 and
    // inserting new row 1 leaves the selection at row 4. The refused cases are the ones whose
    // counts don't balance: 5 + 0 inserted ≠ 6, and 6 − 2 deleted ≠ 5.
    const std::vector<Case> cases = {
        {{6, 2}, {}, {}, false, {5, 2}, IndexPath{0, 3}},                   // count grew with no insert
        {{6, 2}, {{0, 0}}, {}, true, {6, 2}, IndexPath{0, 4}},               // insert above the selection
        {{6, 2}, {{0, 1}}, {{0, 2}}, true, {6, 2}, IndexPath{0, 4}},         // one out, one in
        {{5, 2}, {}, {{0, 5}, {0, 4}}, false, {6, 2}, IndexPath{0, 4}},      // two deleted, count says one
        {{5, 2}, {}, {{0, 4}}, true, {5, 2}, std::nullopt},                  // the selected row goes
        {{4, 2}, {}, {{0, 4}}, true, {4, 2}, std::nullopt},                  // the last row goes
        {{2, 2}, {}, {{0, 2}, {0, 3}}, true, {2, 2}, std::nullopt},          // the last two rows go
        {{2, 1}, {}, {{1, 1}}, true, {2, 1}, std::nullopt},                  // the table's last row goes
        {{3, 1}, {{0, 2}}, {}, true, {3, 1}, std::nullopt},                  // a row added at the end
        {{0, 1}, {}, {{0, 0}, {0, 1}, {0, 2}}, true, {0, 1}, std::nullopt},  // a section emptied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rows " << c.newCounts[0] << " and " << c.newCounts[1]);
        log.clear();
        rows->counts = c.newCounts;
        // Inserts and deletes between beginUpdates and endUpdates are checked together, so the
        // whole batch is accepted or refused as one update.
        table->beginUpdates();
        table->insertRows(c.inserted);
        table->deleteRows(c.deleted);
        EXPECT_EQ(table->endUpdates(), c.accepted);
        EXPECT_EQ(table->numberOfRowsInSection(0), c.rowsAfter[0]);
        EXPECT_EQ(table->numberOfRowsInSection(1), c.rowsAfter[1]);
        // The fixture sets no titles, so there are no headers: the height is 44 per row, and
        // section 1 starts right after section 0's rows.
        EXPECT_EQ(table->contentSize().height, 44 * (c.rowsAfter[0] + c.rowsAfter[1]));
        EXPECT_EQ(table->rectForRow({1, 0}).origin.y, 44 * c.rowsAfter[0]);
        // An accepted update logs nothing; a refused one logs a single "Invalid update" line.
        EXPECT_EQ(log.size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            ASSERT_FALSE(log.empty());
            EXPECT_NE(log[0].find("Invalid update"), std::string::npos);
        }
        EXPECT_EQ(table->indexPathForSelectedRow(), c.selectedAfter);
        // A refused case leaves the table on its old counts, so the data source is rolled back to
        // match before the next case.
        if (!c.accepted) rows->counts = c.rowsAfter;
    }
    // None of these insert or delete calls passes an animation; the table reports Fade as the last
    // one used.
    EXPECT_EQ(table->lastRowAnimation(), TableView::RowAnimation::Fade);
    table->layoutIfNeeded();
    // After the last case section 0 is empty and section 1 has one row, so that row alone is
    // visible.
    EXPECT_EQ(ListDriver::visibleRows(*table), (std::vector<IndexPath>{{1, 0}}));
}

namespace {

// Rows that are items ("i0", "i1"...; inserted ones "n0"...) rather than positions, so a cell
// shows whose row it holds; records the rows it was asked to build a cell for.
class ItemRows : public TableViewDataSource {
public:
    std::vector<std::string> items;
    // Every path cellForRowAtIndexPath was called with, in order. Tests clear it before an update
    // to see which rows the update asked for.
    std::vector<IndexPath> built;
    long numberOfRowsInSection(TableView&, long) override { return static_cast<long>(items.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        built.push_back(p);
        auto cell = t.dequeueReusableCell("RowCellId", p);
        // The cell shows the item, not its position, so a cell whose row moved keeps showing its
        // item until it is asked for again.
        cell->textLabel()->setText(items[static_cast<std::size_t>(p.row)]);
        return cell;
    }
};

// The item each visible cell shows, by cell.
std::map<const TableViewCell*, std::string> shownItems(TableView& table) {
    std::map<const TableViewCell*, std::string> out;
    // Keyed by cell identity, so comparing the map before and after an update shows which cells
    // kept their item and which got a new one.
    for (const auto& cell : table.visibleCells()) out[cell.get()] = cell->textLabel()->text();
    return out;
}

// Thirty items, "i0" to "i29", given to the table and laid out (ten 44-pt rows show at a time
// in a 440-pt table).
std::shared_ptr<ItemRows> showThirtyItems(TableView& table) {
    auto items = std::make_shared<ItemRows>();
    for (int i = 0; i < 30; ++i) items->items.push_back("i" + std::to_string(i));
    table.setDataSource(items);
    // Reload and layout build cells for rows 0–9 of the 30.
    table.reloadData();
    table.layoutIfNeeded();
    return items;
}

}  // namespace

// An update keeps the cells of the rows that stay (their content, no new ask of the data
// source, no redraw for a move), re-keyed to their new rows in row order; the data source is
// asked only for rows that came into view, and their cells come from the rows that went.
TEST_F(TableViewTest, AnUpdateKeepsTheCellsOfTheRowsThatStayAndAsksOnlyForRowsThatCameIntoView) {
    struct Case {
        const char* what;
        double offset;  // ten 44-pt rows show at a time
        std::vector<IndexPath> deleted, inserted;
        std::vector<IndexPath> asked;
        std::set<std::string> reusedFrom;  // the items whose cells show the asked rows
    };
    // First case traced: at offset 20 × 44 = 880, rows 20–29 show i20–i29. Deleting row 0 moves
    // i21–i29 to rows 20–28 and puts n0 at row 29, so i20 leaves the view and its cell is reused
    // for row 29. In "a row in above the visible ones", rows 10–19 show i10–i19. The insert at 0
    // brings i9 to row 10 and pushes i19 to row 20, so row 10 gets i19's cell.
    const std::vector<Case> cases = {
        {"at the bottom, the front row out and a row in at the end", 20 * 44, {{0, 0}}, {{0, 29}}, {{0, 29}}, {"i20"}},
        {"at the bottom, three out at the front and three in at the end", 20 * 44, {{0, 0}, {0, 1}, {0, 2}},
         {{0, 27}, {0, 28}, {0, 29}}, {{0, 27}, {0, 28}, {0, 29}}, {"i20", "i21", "i22"}},
        {"two visible rows out in the middle", 0, {{0, 3}, {0, 4}}, {}, {{0, 8}, {0, 9}}, {"i3", "i4"}},
        {"two rows in among the visible ones", 0, {}, {{0, 2}, {0, 3}}, {{0, 2}, {0, 3}}, {"i8", "i9"}},
        {"the top row out and a row in below it, in one update", 0, {{0, 0}}, {{0, 5}}, {{0, 5}}, {"i0"}},
        {"a row in above the visible ones", 10 * 44, {}, {{0, 0}}, {{0, 10}}, {"i19"}},
        {"rows out and in past the visible ones", 0, {{0, 20}}, {{0, 25}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table per case, so cell and draw counts start from the same state.
        auto list = TableView::make({0, 0, 320, 440});
        list->registerClass<TableViewCell>("RowCellId");
        window()->addSubview(list);
        auto items = showThirtyItems(*list);
        list->setContentOffset({0, c.offset});
        list->layoutIfNeeded();
        // At offsets 440 and 880 row 6 is off screen, so there only the selection's move to its
        // new row is checked.
        list->selectRow(IndexPath::forRow(6, 0), false);  // "i6", kept in every case
        runUntilIdle();  // the display pass
        const auto before = shownItems(*list);
        std::map<const TableViewCell*, std::pair<int, int>> drawnBefore;  // cell, its label
        for (const auto& [cell, item] : before) {
            ASSERT_GT(cell->textLabel()->drawCount(), 0) << item << " was drawn";
            // Keeps each cell's draw count and its label's, to tell after the update whether a
            // kept cell was drawn again.
            drawnBefore[cell] = {cell->drawCount(), cell->textLabel()->drawCount()};
        }
        const long built = list->cellsBuilt();

        // The data source's items change as the update says: deleted ones by their old rows,
        // then inserted ones at their new rows.
        int added = 0;
        // Erased from the highest listed index down, so each erase still uses the old row. This
        // relies on the cases listing deletions in ascending order.
        for (auto it = c.deleted.rbegin(); it != c.deleted.rend(); ++it) items->items.erase(items->items.begin() + it->row);
        // Inserted in ascending new-row order, each at its index in the final list, and named n0,
        // n1 and so on in turn.
        for (const auto& p : c.inserted) items->items.insert(items->items.begin() + p.row, "n" + std::to_string(added++));
        items->built.clear();
        list->beginUpdates();
        list->deleteRows(c.deleted);
        list->insertRows(c.inserted);
        ASSERT_TRUE(list->endUpdates());

        // Exactly the rows that came into view are asked for, in the order the case lists.
        EXPECT_EQ(items->built, c.asked);
        EXPECT_EQ(list->cellsBuilt(), built) << "the cells of rows that went were reused";
        std::set<std::string> reusedFrom;
        std::vector<IndexPath> order;
        for (const auto& sub : list->subviews()) {
            auto cell = std::dynamic_pointer_cast<TableViewCell>(sub);
            if (!cell) continue;
            const auto path = list->indexPathForCell(*cell);
            ASSERT_TRUE(path.has_value());
            order.push_back(*path);
            // The item at the cell's new row in the updated list. A kept cell must show it without
            // having been asked for.
            const std::string& item = items->items[static_cast<std::size_t>(path->row)];
            EXPECT_EQ(cell->textLabel()->text(), item) << "row " << path->row;
            EXPECT_EQ(cell->frame(), list->rectForRow(*path)) << "row " << path->row;
            EXPECT_EQ(cell->isSelected(), item == "i6") << "row " << path->row;
            auto was = before.find(cell.get());
            ASSERT_NE(was, before.end()) << "row " << path->row << ": no cell was built";
            // A cell whose item changed was handed over from a row that left the view. Collecting
            // those old items shows which cells were reused.
            if (was->second != item) reusedFrom.insert(was->second);
        }
        EXPECT_EQ(order, list->indexPathsForVisibleRows()) << "cells in row order among the subviews";
        EXPECT_EQ(reusedFrom, c.reusedFrom);
        ASSERT_TRUE(list->indexPathForSelectedRow().has_value());
        // The selection followed item i6 to the row it now occupies.
        EXPECT_EQ(items->items[static_cast<std::size_t>(list->indexPathForSelectedRow()->row)], "i6");

        // A kept cell that only moved is not drawn again, nor is its label.
        runUntilIdle();
        for (const auto& cell : list->visibleCells()) {
            // Only cells that kept their item are checked; reused cells got new text and may draw
            // again.
            if (before.at(cell.get()) != cell->textLabel()->text()) continue;
            EXPECT_EQ(cell->drawCount(), drawnBefore[cell.get()].first) << cell->textLabel()->text();
            EXPECT_EQ(cell->textLabel()->drawCount(), drawnBefore[cell.get()].second) << cell->textLabel()->text();
        }
        // Removed so tables from earlier cases don't pile up in the window.
        list->removeFromSuperview();
    }
}

TEST_F(TableViewTest, ARefusedUpdateLeavesTheCellsAndRowsAsTheyWere) {
    auto items = showThirtyItems(*table);
    table->selectRow(IndexPath::forRow(4, 0), false);
    const auto before = shownItems(*table);
    const auto paths = table->indexPathsForVisibleRows();
    captureLog();
    items->built.clear();
    // The data source loses one row while the batch deletes two, so 30 − 2 ≠ 29 and endUpdates
    // refuses.
    items->items.erase(items->items.begin());  // one row gone, two deleted
    table->beginUpdates();
    table->deleteRows({IndexPath::forRow(0, 0), IndexPath::forRow(1, 0)});
    EXPECT_FALSE(table->endUpdates());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Invalid update"), std::string::npos);
    // A refused update asks the data source for nothing and leaves the cells, visible paths, row
    // count and selection as they were.
    EXPECT_TRUE(items->built.empty());
    EXPECT_EQ(shownItems(*table), before);
    EXPECT_EQ(table->indexPathsForVisibleRows(), paths);
    EXPECT_EQ(table->numberOfRowsInSection(0), 30);
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath::forRow(4, 0));
}

// A row under a finger moves with its row, so the end of the touch unhighlights the cell that
// was highlighted; a reloaded row is asked again while its neighbours keep their cells.
TEST_F(TableViewTest, ATouchedRowFollowsAnUpdateAndAReloadedRowIsAskedAgain) {
    auto items = showThirtyItems(*table);
    table->setDelaysContentTouches(false);  // the row highlights as the finger lands
    auto touched = table->cellForRowAtIndexPath(IndexPath::forRow(3, 0));
    // The touch lands in the middle of the row, at (160, 22) in the cell's own 320 × 44 space,
    // converted to window coordinates.
    const auto touch = TouchDriver::down(window(), touched->convertPoint({160, 22}, window().get()));
    EXPECT_TRUE(touched->isHighlighted());
    items->items.insert(items->items.begin(), "n0");
    // The insert at row 0 moves i3 from row 3 to row 4, and the same cell object moves with it.
    ASSERT_TRUE(table->insertRows({IndexPath::forRow(0, 0)}));
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(4, 0)), touched);
    // The touch is cancelled rather than lifted. The highlight is cleared on the cell that moved,
    // not on whatever now sits at row 3.
    TouchDriver::cancel(touch);
    EXPECT_FALSE(touched->isHighlighted());

    const auto before = shownItems(*table);
    items->built.clear();
    // After the insert the list reads n0, i0, i1…, so index 2 holds i1, which becomes "changed".
    items->items[2] = "changed";
    table->reloadRows({IndexPath::forRow(2, 0)});
    // Only the reloaded row is asked for. The touched cell stays at row 4 and the number of
    // visible cells is unchanged.
    EXPECT_EQ(items->built, (std::vector<IndexPath>{IndexPath::forRow(2, 0)}));
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(2, 0))->textLabel()->text(), "changed");
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(4, 0)), touched);
    EXPECT_EQ(shownItems(*table).size(), before.size());
}

TEST_F(TableViewTest, TapsSelectAndCallTheDelegateWhileCodeSelectsSilently) {
    rows->counts = {20};
    table->reloadData();
    table->layoutIfNeeded();
    // Selecting from code calls no delegate method, yet the cell shows as selected.
    table->selectRow(IndexPath{0, 1}, false);
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());

    // A tap selects the row, reports it through didSelectRowAtIndexPath and clears the earlier
    // selection.
    ASSERT_TRUE(TouchDriver::tap(*table->cellForRowAtIndexPath({0, 2})));
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());  // single selection
    table->deselectRow({0, 2}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());

    table->setAllowsSelection(false);
    // With selection off, the tap's return value is ignored; only the unchanged delegate record
    // matters.
    TouchDriver::tap(*table->cellForRowAtIndexPath({0, 3}));
    EXPECT_EQ(rows->selected.size(), 1u);

    // A drag over the rows selects nothing.
    table->setAllowsSelection(true);
    // Dragging 100 points up over the rows is a scroll, not a tap, so no row is selected.
    ListDriver::drag(*table, {0, -100});
    EXPECT_EQ(rows->selected.size(), 1u);
}

TEST_F(TableViewTest, SwipedRowShowsItsActionsAndATapRunsOne) {
    rows->counts = {20};
    table->reloadData();
    table->layoutIfNeeded();
    // withActions is false, so the row has no actions: the swipe reports false and the table does
    // not scroll.
    EXPECT_FALSE(ListDriver::swipeRow(*table, {0, 2}));  // no actions: nothing opens
    EXPECT_EQ(table->contentOffset(), (Point{0, 0}));

    rows->withActions = true;
    ASSERT_TRUE(ListDriver::swipeRow(*table, {0, 2}));
    ASSERT_EQ(table->swipeActionButtons().size(), 2u);
    EXPECT_EQ(table->swipeActionButtons()[0]->currentTitle(), "Delete");
    // The content view slides left by the width of both action buttons.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->contentView()->frame().origin.x, -2 * TableView::kActionButtonWidth);
    // Index 1 is the second action, "Mute". It records its title and row, and the row then closes
    // without being selected.
    ASSERT_TRUE(ListDriver::tapSwipeAction(*table, 1));
    EXPECT_EQ(rows->actionsRun, (std::vector<std::pair<std::string, IndexPath>>{{"Mute", {0, 2}}}));
    EXPECT_FALSE(table->swipedRow().has_value());
    EXPECT_TRUE(rows->selected.empty());

    // A tap elsewhere closes an open row without selecting.
    ASSERT_TRUE(ListDriver::swipeRow(*table, {0, 4}));
    // A tap on another row only closes the open row.
    TouchDriver::tap(*table->cellForRowAtIndexPath({0, 6}));
    EXPECT_FALSE(table->swipedRow().has_value());
    EXPECT_TRUE(rows->selected.empty());
}

TEST_F(TableViewTest, ReloadRowsAsksAgainAndScrollToRowPositionsIt) {
    rows->counts = {100};
    table->reloadData();
    table->layoutIfNeeded();
    auto before = table->cellForRowAtIndexPath({0, 1});
    rows->displayed.clear();
    // Reloading a row gets a new cell for it and announces it again through willDisplayCell, for
    // that row alone.
    table->reloadRows({{0, 1}});
    EXPECT_EQ(rows->displayed, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_NE(table->cellForRowAtIndexPath({0, 1}), nullptr);

    // Top puts row 50's top edge at the offset: 50 × 44 = 2200.
    table->scrollToRow({0, 50}, TableView::ScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 50 * 44);
    EXPECT_EQ(ListDriver::visibleRows(*table).front(), (IndexPath{0, 50}));
    // Bottom lines up row 50's bottom edge, at 51 × 44 = 2244, with the table's bottom: 2244 − 440
    // = 1804.
    table->scrollToRow({0, 50}, TableView::ScrollPosition::Bottom, false);
    EXPECT_EQ(table->contentOffset().y, 51 * 44 - 440);
    // Row 99 at Top would need 99 × 44 = 4356, past the largest offset 4400 − 440 = 3960.
    table->scrollToRow({0, 99}, TableView::ScrollPosition::Top, false);  // clamped to the end
    EXPECT_EQ(table->contentOffset().y, 100 * 44 - 440);
}

TEST_F(TableViewTest, AFingerDragScrollsTheRowsThroughTheTableDelegateAndItIsHeldWeakly) {
    rows->counts = {200};
    table->reloadData();
    // A 300-point upward finger drag reports one drag start through the table delegate's
    // scrollViewWillBeginDragging.
    ASSERT_TRUE(ListDriver::drag(*table, {0, -300}));
    EXPECT_EQ(rows->drags, 1);
    const auto shown = ListDriver::visibleRows(*table);
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.front().row, 5);
    // Ten rows fill 440 points when the offset sits on a row boundary. Any other offset shows a
    // partial row at each end, which makes eleven.
    EXPECT_EQ(static_cast<double>(shown.size()), std::ceil(440.0 / 44) + (std::fmod(table->contentOffset().y, 44) ? 1 : 0));
    EXPECT_LE(table->cellsBuilt(), 12);

    rows.reset();  // the table keeps no strong reference
    // With the fixture's only strong reference gone, both weak links read null, and a reload finds
    // no data source and reports zero sections.
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_EQ(table->tableDelegate(), nullptr);
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
}

}  // namespace

// A path the table does not have, against every method that takes one: refused before it
// touches anything (no effect, a null cell or an empty rect, one log line), and the table goes
// on whole. Heights asked at reload and heights asked lazily keep their per-row state apart,
// so both are run. Also under the address sanitizer (`scripts/test --sanitize`), where a write
// past a section's rows shows at once.
TEST_F(TableViewTest, EveryMethodThatTakesAPathRefusesOneOutsideTheRowsItLoaded) {
    struct Case {
        const char* name;
        std::vector<long> loaded;  // the counts at the last reload
        std::vector<long> now;     // what the data source answers when the method is called
        IndexPath path;
    };
    // The last three cases change the data source's counts after the reload. A path that is valid
    // for the data source can then still lie outside the rows the table loaded, and must be
    // refused.
    const std::vector<Case> cases = {
        {"row -1", {20}, {20}, IndexPath::forRow(-1, 0)},
        {"row = count", {20}, {20}, IndexPath::forRow(20, 0)},
        {"far past the end", {20}, {20}, IndexPath::forRow(1'000'000, 0)},
        {"section = count", {20, 5}, {20, 5}, IndexPath::forRow(0, 2)},
        {"section -1", {20}, {20}, IndexPath::forRow(0, -1)},
        {"an empty table", {0}, {0}, IndexPath::forRow(0, 0)},
        {"a table with no sections", {}, {}, IndexPath::forRow(0, 0)},
        {"rows gained without a reload", {20}, {30}, IndexPath::forRow(25, 0)},
        {"a section gained without a reload", {20}, {20, 3}, IndexPath::forRow(0, 1)},
        {"rows lost without a reload", {20}, {5}, IndexPath::forRow(20, 0)},
    };
    struct Method {
        const char* name;
        std::function<void(TableView&, const IndexPath&)> call;
    };
    // Methods that return a value check their null, empty or false result inside the lambda. The
    // others are judged only by the state checks after the call.
    const std::vector<Method> methods = {
        {"scrollToRow", [](TableView& t, const IndexPath& p) { t.scrollToRow(p, TableView::ScrollPosition::Top, false); }},
        {"scrollToRow animated", [](TableView& t, const IndexPath& p) { t.scrollToRow(p, TableView::ScrollPosition::Middle, true); }},
        {"cellForRowAtIndexPath", [](TableView& t, const IndexPath& p) { EXPECT_EQ(t.cellForRowAtIndexPath(p), nullptr); }},
        {"rectForRow", [](TableView& t, const IndexPath& p) { EXPECT_EQ(t.rectForRow(p), Rect{}); }},
        {"reloadRows", [](TableView& t, const IndexPath& p) { t.reloadRows({p}); }},
        {"insertRows", [](TableView& t, const IndexPath& p) { EXPECT_FALSE(t.insertRows({p})); }},
        {"deleteRows", [](TableView& t, const IndexPath& p) { EXPECT_FALSE(t.deleteRows({p})); }},
        {"selectRow", [](TableView& t, const IndexPath& p) { t.selectRow(p, false, TableView::ScrollPosition::Top); }},
        {"deselectRow", [](TableView& t, const IndexPath& p) { t.deselectRow(p, false); }},
        {"showSwipeActions", [](TableView& t, const IndexPath& p) { EXPECT_FALSE(t.showSwipeActions(p)); }},
        {"dequeueReusableCell", [](TableView& t, const IndexPath& p) { EXPECT_EQ(t.dequeueReusableCell("RowCellId", p), nullptr); }},
    };
    // Actions are on so that showSwipeActions would open a row if it accepted the path, which the
    // swipedRow check would catch.
    rows->withActions = true;
    // An estimate of 0 measures every row at reload, while 44 measures rows lazily.
    for (double estimate : {0.0, 44.0}) {
        for (const auto& c : cases) {
            for (const auto& m : methods) {
                SCOPED_TRACE(std::string(c.name) + ", " + m.name + (estimate > 0 ? ", heights asked lazily" : ""));
                auto t = TableView::make({0, 0, 320, 440});
                t->registerClass<TableViewCell>("RowCellId");
                t->setDataSource(rows);
                t->setTableDelegate(rows);
                t->setEstimatedRowHeight(estimate);
                window()->addSubview(t);
                rows->counts = c.loaded;
                t->reloadData();
                t->layoutIfNeeded();
                // With more than two rows, scrolling row 2 to the top and selecting row 1 gives a
                // non-zero offset and a selection that the refused call must leave alone.
                const bool hasRows = !c.loaded.empty() && c.loaded[0] > 2;
                if (hasRows) {
                    t->scrollToRow(IndexPath::forRow(2, 0), TableView::ScrollPosition::Top, false);
                    t->selectRow(IndexPath::forRow(1, 0), false);
                }
                // Changed after layout and before the call, so the table holds counts the data
                // source no longer reports.
                rows->counts = c.now;
                const Point offset = t->contentOffset();
                const Size size = t->contentSize();
                const auto visible = ListDriver::visibleRows(*t);
                const auto selected = t->indexPathForSelectedRow();
                // heightRequests counts height queries; an unchanged count shows the refused call
                // measured nothing.
                const long heightsAsked = t->heightRequests();
                captureLog();

                m.call(*t, c.path);

                // Each method and case must log exactly one line, and it must contain "refused".
                EXPECT_EQ(log.size(), 1u);
                if (!log.empty()) {
                    EXPECT_NE(log[0].find("refused"), std::string::npos) << log[0];
                }
                // Capture stops before the state checks and the reload below, so their log lines
                // are not counted.
                foundation::Log::setCapture(nullptr);
                log.clear();
                EXPECT_EQ(t->contentOffset(), offset);
                EXPECT_EQ(t->contentSize(), size);
                EXPECT_EQ(ListDriver::visibleRows(*t), visible);
                EXPECT_EQ(t->indexPathForSelectedRow(), selected);
                EXPECT_EQ(t->heightRequests(), heightsAsked);
                EXPECT_FALSE(t->swipedRow().has_value());

                // The table goes on whole: a reload takes the data source's counts, and every row
                // can be reached.
                t->reloadData();
                t->layoutIfNeeded();
                long total = 0;
                for (long n : c.now) total += n;
                if (total > 0) {
                    const long s = static_cast<long>(c.now.size()) - 1;
                    // last is 0 when the last section is empty, but the check below skips that
                    // case.
                    const long last = c.now.back() > 0 ? c.now.back() - 1 : 0;
                    if (c.now.back() > 0) {
                        t->scrollToRow(IndexPath::forRow(last, s), TableView::ScrollPosition::Bottom, false);
                        EXPECT_NE(t->cellForRowAtIndexPath(IndexPath::forRow(last, s)), nullptr);
                    }
                }
                t->removeFromSuperview();
            }
        }
    }
    // A section's header is asked by section alone: the same refusal.
    rows->counts = {3};
    table->reloadData();
    table->layoutIfNeeded();
    captureLog();
    EXPECT_EQ(table->headerViewForSection(1), nullptr);
    EXPECT_EQ(table->headerViewForSection(-1), nullptr);
    // One log line per refused section.
    EXPECT_EQ(log.size(), 2u);
}
