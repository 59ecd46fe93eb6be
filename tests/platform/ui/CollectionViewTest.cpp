/*
 * Exercises the collection view with the flow layout and with a custom layout. It covers how the
 * flow layout places items in lines or columns, and how cells are built only for visible items and
 * then reused. It also covers how taps and code select items, when a layout is prepared again, how
 * a controller wires itself up, and how each method that takes a path refuses paths outside what
 * was last loaded. The shared fixture builds a 320 × 480 view on a flow layout, with Items as both
 * data source and delegate. Each test changes Items' counts or sizes, then reloads or lays out
 * before reading frames or cells.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "support/ListDriver.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewController.h"
#include "ui/CollectionViewFlowLayout.h"

using namespace ui;
using qvtest::ListDriver;
using qvtest::TouchDriver;

namespace {

// A cell stamped with the item it was last configured for, so tests can see which item a reused
// cell is showing.
class Tile : public CollectionViewCell {
public:
    using CollectionViewCell::CollectionViewCell;
    long item = -1;
    void prepareForReuse() override {
        CollectionViewCell::prepareForReuse();
        // Set back to -1 so a reused cell shows no item number until cellForItemAtIndexPath stamps
        // it again.
        item = -1;
    }
};

// Data source and flow delegate in one object. counts holds one entry per section, defaulting to
// one section of ten. sizes overrides the item size for chosen paths. selected records each
// selection the delegate is told about.
class Items : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    std::vector<long> counts{10};
    std::map<IndexPath, Size> sizes;
    std::vector<IndexPath> selected;
    long numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<long>(counts.size()); }
    // counts[s] is read without a bounds check, so only sections that exist in counts may be asked
    // for.
    long numberOfItemsInSection(CollectionView&, long s) override { return counts[s]; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, const IndexPath& p) override {
        // The static cast relies on the fixture having registered Tile under TileId.
        auto cell = std::static_pointer_cast<Tile>(cv.dequeueReusableCell("TileId", p));
        cell->item = p.item();
        return cell;
    }
    std::optional<Size> sizeForItemAtIndexPath(CollectionView&, CollectionViewLayout&, const IndexPath& p) override {
        auto it = sizes.find(p);
        // A path with no entry gives nullopt, and the layout's own item size then applies, as the
        // mixed-height case shows.
        return it == sizes.end() ? std::nullopt : std::optional<Size>(it->second);
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& p) override { selected.push_back(p); }
};

// A one-column layout counting its preparations, as custom layouts do.
class Column : public CollectionViewLayout {
public:
    // Row height, used by both prepare and the content size.
    double height = 100;
    // Rebuilds the cached frames for section 0 only. Item i sits at y = i × height and spans the
    // current full width, so 20 items of height 100 make a column 2000 tall.
    void prepare() override {
        frames.clear();
        auto* cv = collectionView();
        for (long i = 0; i < cv->numberOfItemsInSection(0); ++i) {
            frames.push_back({{0, i}, {0, i * height, cv->bounds().width(), height}});
        }
    }
    // Returns the cached frames that meet r, in item order.
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& r) override {
        std::vector<CollectionViewLayoutAttributes> out;
        for (const auto& a : frames) {
            if (a.frame.intersects(r)) out.push_back(a);
        }
        return out;
    }
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& p) override {
        // Looks the frame up by row alone, ignoring the section; a row outside the cached frames
        // gives nullopt.
        if (p.row < 0 || p.row >= static_cast<long>(frames.size())) return std::nullopt;
        return frames[p.row];
    }
    // The height follows the cached frame count, so it is only current after prepare.
    Size collectionViewContentSize() override {
        return {collectionView()->bounds().width(), height * static_cast<double>(frames.size())};
    }
    // Filled by prepare and read by every query; it stays stale until the next prepare.
    std::vector<CollectionViewLayoutAttributes> frames;
};

class CollectionViewTest : public UiTest {
protected:
    // The cell class is registered under the id that Items dequeues, and Items serves as both data
    // source and delegate before the view goes into the window.
    void SetUp() override {
        UiTest::SetUp();
        items = std::make_shared<Items>();
        flow = CollectionViewFlowLayout::make();
        cv = CollectionView::make({0, 0, 320, 480}, flow);
        cv->registerClass<Tile>("TileId");
        cv->setDataSource(items);
        cv->setCollectionDelegate(items);
        window()->addSubview(cv);
    }
    // Lays out first so the flow layout's attributes reflect the latest counts and settings. It
    // then reads each item's frame from the layout rather than from cells, so off-screen items are
    // included.
    std::vector<Rect> frames() {
        std::vector<Rect> out;
        cv->layoutIfNeeded();
        for (long i = 0; i < cv->numberOfItemsInSection(0); ++i) {
            out.push_back(flow->layoutAttributesForItemAtIndexPath({0, i})->frame);
        }
        return out;
    }
    std::shared_ptr<Items> items;
    std::shared_ptr<CollectionViewFlowLayout> flow;
    std::shared_ptr<CollectionView> cv;
};

TEST_F(CollectionViewTest, FlowLayoutFillsLinesLeftAlignedWithMinimumSpacing) {
    struct Case {
        const char* name;
        Size item;
        EdgeInsets inset;
        long count;
        std::vector<Rect> expected;
    };
    const std::vector<Case> cases = {
        // 100 + 10 + 100 + 10 + 100 = 320 fits exactly; the fourth wraps.
        {"exact fit", {100, 40}, {}, 4, {{0, 0, 100, 40}, {110, 0, 100, 40}, {220, 0, 100, 40}, {0, 50, 100, 40}}},
        // Insets shrink the room: two per line, leftover room stays at the right.
        {"inset", {100, 40}, {5, 20, 7, 20}, 3, {{20, 5, 100, 40}, {130, 5, 100, 40}, {20, 55, 100, 40}}},
        // Wider than the room: a line of its own.
        {"too wide", {400, 30}, {}, 2, {{0, 0, 400, 30}, {0, 40, 400, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One section of c.count items; reloadData makes the view pick up the new counts.
        items->counts = {c.count};
        flow->setItemSize(c.item);
        flow->setSectionInset(c.inset);
        cv->reloadData();
        EXPECT_EQ(frames(), c.expected);
    }
    // Mixed heights: the line is as tall as its tallest item, the others centred.
    items->counts = {3};
    // Only item 1 is 80 tall; the other items take the 40-tall item size.
    items->sizes = {{{0, 1}, Size{100, 80}}};
    flow->setItemSize({100, 40});
    flow->setSectionInset({});
    cv->reloadData();
    const auto f = frames();
    // Item 0 is centred in the 80-tall line: (80 - 40) / 2 = 20.
    EXPECT_EQ(f[0], (Rect{0, 20, 100, 40}));
    EXPECT_EQ(f[1], (Rect{110, 0, 100, 80}));
    EXPECT_EQ(cv->contentSize(), (Size{320, 80}));

    // Spacings may change later; the layout follows.
    flow->setMinimumInteritemSpacing(0);
    // With no spacing, item 1 starts right after item 0's width of 100.
    EXPECT_EQ(frames()[1].origin.x, 100);
    // Horizontal scrolling fills columns top to bottom.
    items->sizes.clear();
    items->counts = {13};
    flow->setMinimumInteritemSpacing(10);
    flow->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // Columns are 480 tall. 9 × 40 + 8 × 10 = 440 fits, but a tenth item would need 490, so items
    // 0 to 8 fill the first column and items 9 to 12 the second.
    cv->reloadData();
    const auto h = frames();
    ASSERT_EQ(h.size(), 13u);
    EXPECT_EQ(h[8], (Rect{0, 8 * 50, 100, 40}));  // nine of 40 + 10 fit in 480
    EXPECT_EQ(h[9], (Rect{110, 0, 100, 40}));
    // Two columns make the content 100 + 10 + 100 = 210 wide.
    EXPECT_EQ(cv->contentSize(), (Size{210, 480}));
}

TEST_F(CollectionViewTest, CellsAreBuiltForVisibleItemsAndReusedAfterPrepareForReuse) {
    items->counts = {300};
    flow->setItemSize({100, 100});  // 3 per line, lines 110 apart
    EXPECT_EQ(cv->visibleCells().size(), 15u);  // lines at 0, 110, 220, 330, 440
    EXPECT_EQ(cv->cellsBuilt(), 15);
    // 100 lines of height 100 with 99 gaps of 10 between them.
    EXPECT_EQ(cv->contentSize().height, 100 * 110 - 10);
    auto first = std::static_pointer_cast<Tile>(cv->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->item, 0);

    ListDriver::scrollToEnd(*cv);
    EXPECT_EQ(cv->cellForItemAtIndexPath({0, 0}), nullptr);
    auto last = std::static_pointer_cast<Tile>(cv->cellForItemAtIndexPath({0, 299}));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->item, 299);
    // Reuse keeps the build count close to the first 15: at most one extra line of three.
    EXPECT_LE(cv->cellsBuilt(), 18);
    EXPECT_GT(first->reuseCount(), 0);  // the first cell came back for a later item

    // An id that was never registered gives null.
    EXPECT_EQ(cv->dequeueReusableCell("Nope", {0, 0}), nullptr);
}

TEST_F(CollectionViewTest, TapSelectsAnItemAndCodeSelectsSilently) {
    items->counts = {6};
    flow->setItemSize({100, 100});
    cv->layoutIfNeeded();
    // Selecting from code marks the cell but does not tell the delegate.
    cv->selectItem(IndexPath{0, 0});
    EXPECT_TRUE(items->selected.empty());
    EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 0})->isSelected());
    ASSERT_TRUE(TouchDriver::tap(*cv->cellForItemAtIndexPath({0, 4})));
    EXPECT_EQ(items->selected, (std::vector<IndexPath>{{0, 4}}));
    // Only one item is selected at a time, so tapping item 4 deselects item 0.
    EXPECT_FALSE(cv->cellForItemAtIndexPath({0, 0})->isSelected());
    TouchDriver::tapAt(window(), {300, 400});  // between items: nothing
    EXPECT_EQ(items->selected.size(), 1u);
}

TEST_F(CollectionViewTest, CustomLayoutPreparesOnReloadAndWidthChangesOnly) {
    auto column = foundation::Object::create<Column>();
    cv->setCollectionViewLayout(column);
    items->counts = {20};
    cv->layoutIfNeeded();
    // The first layout pass prepares the layout once.
    EXPECT_EQ(column->prepareCount(), 1);
    EXPECT_EQ(cv->contentSize(), (Size{320, 2000}));
    EXPECT_EQ(cv->indexPathsForVisibleItems().size(), 5u);  // 480 / 100, rounded up

    cv->setFrame({0, 0, 320, 300});  // height only
    cv->layoutIfNeeded();
    // A change of height alone does not prepare the layout again, and neither does scrolling.
    EXPECT_EQ(column->prepareCount(), 1);
    cv->setContentOffset({0, 500});
    EXPECT_EQ(column->prepareCount(), 1);
    cv->setFrame({0, 0, 200, 300});
    cv->layoutIfNeeded();
    // The width changed, so prepare runs again and rebuilds the frames 200 wide.
    EXPECT_EQ(column->prepareCount(), 2);
    // Item 5 sits at 5 × 100 = 500, which is on screen after scrolling to 500.
    EXPECT_EQ(cv->cellForItemAtIndexPath({0, 5})->frame(), (Rect{0, 500, 200, 100}));
    items->counts = {3};
    cv->reloadData();
    cv->layoutIfNeeded();
    // A reload prepares again, and three rows make the content 3 × 100 = 300 tall.
    EXPECT_EQ(column->prepareCount(), 3);
    EXPECT_EQ(cv->contentSize(), (Size{200, 300}));
}

// A controller that is also its own data source, serving two items per section and registering the
// cell class when its view loads.
class Grid : public CollectionViewController, public CollectionViewDataSource {
public:
    // Hands a new flow layout to the controller base; the test later compares it with the
    // collection view's layout.
    Grid() : CollectionViewController(CollectionViewFlowLayout::make()) {}
    long numberOfItemsInSection(CollectionView&, long) override { return 2; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, const IndexPath& p) override {
        return cv.dequeueReusableCell("TileId", p);
    }
    void viewDidLoad() override { collectionView()->registerClass<Tile>("TileId"); }
};

TEST_F(CollectionViewTest, ControllerViewIsItsCollectionViewWiredToItself) {
    auto grid = foundation::Object::create<Grid>();
    auto view = grid->view();
    auto collection = grid->collectionView();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(view, std::static_pointer_cast<View>(collection));
    // Raw pointers are compared because the data source is reached through the
    // CollectionViewDataSource base.
    EXPECT_EQ(collection->dataSource().get(), static_cast<CollectionViewDataSource*>(grid.get()));
    EXPECT_EQ(collection->collectionViewLayout(), grid->collectionViewLayout());
    window()->addSubview(view);
    // Once the view is in the window, both items have cells, which uses the TileId registered in
    // viewDidLoad.
    EXPECT_EQ(collection->visibleCells().size(), 2u);
}

}  // namespace

// A path the collection does not have, against every method that takes one: refused before it
// touches anything (no effect, a null cell, one log line), and the collection goes on whole.
TEST_F(CollectionViewTest, EveryMethodThatTakesAPathRefusesOneOutsideTheItemsItLoaded) {
    // loaded holds the counts at the last reload. now holds the counts the data source reports
    // when the method is called, with no reload in between.
    struct Case {
        const char* name;
        std::vector<long> loaded;
        std::vector<long> now;
        IndexPath path;
        // Counts a reload brings between the selection (item 1) and the call, when set.
        std::optional<std::vector<long>> reloadedTo = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"item -1", {40}, {40}, IndexPath::forItem(-1, 0)},
        {"item = count", {40}, {40}, IndexPath::forItem(40, 0)},
        {"far past the end", {40}, {40}, IndexPath::forItem(1'000'000, 0)},
        {"section = count", {40}, {40}, IndexPath::forItem(0, 1)},
        {"section -1", {40}, {40}, IndexPath::forItem(0, -1)},
        {"an empty collection", {0}, {0}, IndexPath::forItem(0, 0)},
        {"a collection with no sections", {}, {}, IndexPath::forItem(0, 0)},
        {"items gained without a reload", {40}, {60}, IndexPath::forItem(50, 0)},
        // The reload drops the selection it removed, so the item that comes back to that path
        // after the next reload is not drawn selected.
        {"a selection its reload removed", {40}, {40}, IndexPath::forItem(1, 0), std::vector<long>{1}},
        {"a selection whose section a reload removed", {40}, {40}, IndexPath::forItem(1, 0), std::vector<long>{}},
    };
    struct Method {
        const char* name;
        // Each wrapper calls one method with the path; methods that return a cell must return
        // null.
        std::function<void(CollectionView&, const IndexPath&)> call;
    };
    const std::vector<Method> methods = {
        {"cellForItemAtIndexPath", [](CollectionView& c, const IndexPath& p) { EXPECT_EQ(c.cellForItemAtIndexPath(p), nullptr); }},
        {"scrollToItem", [](CollectionView& c, const IndexPath& p) { c.scrollToItem(p, false); }},
        {"selectItem", [](CollectionView& c, const IndexPath& p) { c.selectItem(p); }},
        {"deselectItem", [](CollectionView& c, const IndexPath& p) { c.deselectItem(p); }},
        {"dequeueReusableCell", [](CollectionView& c, const IndexPath& p) { EXPECT_EQ(c.dequeueReusableCell("TileId", p), nullptr); }},
    };
    // Items are 100 × 100, so 40 items run well past one screen.
    flow->setItemSize({100, 100});
    for (const auto& c : cases) {
        for (const auto& m : methods) {
            SCOPED_TRACE(std::string(c.name) + ", " + m.name);
            // Every method and case pair starts from a fresh reload with the loaded counts.
            items->counts = c.loaded;
            cv->reloadData();
            cv->layoutIfNeeded();
            // Selects item 1 when at least two items are loaded and clears the selection
            // otherwise, so each run starts with a known selection.
            if (!c.loaded.empty() && c.loaded[0] > 1) cv->selectItem(IndexPath::forItem(1, 0));
            else cv->selectItem(std::nullopt);
            if (c.reloadedTo) {
                items->counts = *c.reloadedTo;
                cv->reloadData();
                // The reload that removed item 1 must also have dropped the selection.
                EXPECT_EQ(cv->selectedItem(), std::nullopt);
                cv->layoutIfNeeded();
            }
            // The counts change without a reload, so the view must still judge paths by what it
            // loaded.
            items->counts = c.now;
            // Snapshot of the offset, visible items and selection, used to prove the call changed
            // none of them.
            const Point offset = cv->contentOffset();
            const auto visible = cv->indexPathsForVisibleItems();
            const auto selected = cv->selectedItem();
            std::vector<std::string> log;
            // Log lines are captured only around the one call, and capture is switched off
            // straight after.
            foundation::Log::setCapture([&log](const std::string& line) { log.push_back(line); });

            m.call(*cv, c.path);

            foundation::Log::setCapture(nullptr);
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find("refused"), std::string::npos) << log[0];
            EXPECT_EQ(cv->contentOffset(), offset);
            EXPECT_EQ(cv->indexPathsForVisibleItems(), visible);
            EXPECT_EQ(cv->selectedItem(), selected);

            // Reloads with the now counts to show the collection is still whole. Each visible cell
            // must be drawn selected exactly when it is the selected item, and the last item must
            // still be reachable by scrolling and have a cell.
            cv->reloadData();
            cv->layoutIfNeeded();
            for (const auto& p : cv->indexPathsForVisibleItems()) {
                EXPECT_EQ(cv->cellForItemAtIndexPath(p)->isSelected(), cv->selectedItem() == p)
                    << "item " << p.item();
            }
            // Skipped when now has no sections or an empty first section.
            if (!c.now.empty() && c.now[0] > 0) {
                cv->scrollToItem(IndexPath::forItem(c.now[0] - 1, 0), false);
                EXPECT_NE(cv->cellForItemAtIndexPath(IndexPath::forItem(c.now[0] - 1, 0)), nullptr);
            }
        }
    }
}
