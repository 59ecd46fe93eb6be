/*
 * Tests the waterfall layout. Each item, in index order, goes under the shortest column, with ties
 * going to the lowest column, at a width shared by all columns. The data source is asked each
 * item's height with that width. Items feeds the collection and Heights feeds the layout; an unset
 * Heights option leaves the value to the layout's defaults. prepare builds the layout and a
 * collection of a given width, then runs prepareIfNeeded before frames, content size and queries
 * are checked. A last test lets a live collection place its cells.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "support/TestWindow.h"
#include "support/UiTest.h"
#include "ui/CollectionView.h"
#include "widgets/RLKCollectionViewLayout.h"

using namespace ui;
using widgets::RLKCollectionViewLayout;

namespace {

// Serves count cells of one registered kind; prepare sets count from the number of heights.
class Items : public CollectionViewDataSource {
public:
    long count = 0;
    long numberOfItemsInSection(CollectionView&, long) override { return count; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, const IndexPath& p) override {
        return cv.dequeueReusableCell("cell", p);
    }
};

// Returns heights by index, with at throwing past the end, and records each index and width it is
// asked for.
class Heights : public widgets::RLKCollectionViewLayoutDataSourse {
public:
    std::vector<double> heights;
    // columns is a double, so fractional, negative and non-finite counts can be tried.
    std::optional<double> columns, columnMargin, rowMargin;
    std::optional<EdgeInsets> insets;
    std::vector<std::pair<unsigned long, double>> asked;  // index, item width

    double heightForItemAtIndex(RLKCollectionViewLayout&, unsigned long index, double width) override {
        asked.emplace_back(index, width);
        return heights.at(index);
    }
    std::optional<double> columnCountInLayout(RLKCollectionViewLayout&) override { return columns; }
    std::optional<double> columnMarginInLayout(RLKCollectionViewLayout&) override { return columnMargin; }
    std::optional<double> rowMarginInLayout(RLKCollectionViewLayout&) override { return rowMargin; }
    std::optional<EdgeInsets> edgeInsetsInLayout(RLKCollectionViewLayout&) override { return insets; }
};

class RLKCollectionViewLayoutTest : public UiTest {
protected:
    // Prepares the layout for `source` in a collection `width` wide.
    std::shared_ptr<RLKCollectionViewLayout> prepare(const std::shared_ptr<Heights>& source, double width) {
        auto layout = RLKCollectionViewLayout::make();
        layout->setDataSourse(source);
        grid = CollectionView::make({0, 0, width, 600}, layout);
        items->count = static_cast<long>(source->heights.size());
        grid->setDataSource(items);
        grid->registerClass<CollectionViewCell>("cell");
        layout->prepareIfNeeded();
        return layout;
    }
    std::vector<Rect> frames(RLKCollectionViewLayout& layout) {
        std::vector<Rect> out;
        for (const auto& a : layout.attrsArray()) out.push_back(a.frame);
        return out;
    }

    std::shared_ptr<Items> items = std::make_shared<Items>();
    std::shared_ptr<CollectionView> grid;
};

}  // namespace

TEST_F(RLKCollectionViewLayoutTest, ItemsGoUnderTheShortestColumnWithTiesToTheLowestIndex) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> heights;
        // Cut to a whole count: 2.9 gives two columns of (320 - 10) / 2 = 155, while 0.5, -3, NaN
        // and infinity all give one.
        std::optional<double> columns;
        std::optional<EdgeInsets> insets;
        std::optional<double> margin;  // both margins
        // Items share this width after the left and right insets and the column margins: (330 - 10
        // - 20 - 10) / 2 = 145.
        double width;
        // A column still at its start value takes its next item without a row margin, so after a
        // zero-high first item the second also sits at y 0.
        std::vector<Rect> frames;
        // In every row this is the lowest item bottom plus the top and bottom insets, so a top
        // inset already in the first y counts again: 110 + 10 + 10 = 130. With no items only 5 + 7
        // remains.
        double contentHeight;
    };
    // Width 320, three columns, margin 10: (320 - 2 × 10) / 3 = 100, so x is 0, 110 and 220. After
    // three items the columns are 100, 100 and 50, so the fourth goes under column 2 at 50 + 10 =
    // 60.
    const std::vector<Case> cases = {
        {.name = "fourth item under the short third column", .heights = {100, 100, 50, 30}, .columns = 3, .insets = {},
         .margin = 10, .width = 320,
         .frames = {{0, 0, 100, 100}, {110, 0, 100, 100}, {220, 0, 100, 50}, {220, 60, 100, 30}}, .contentHeight = 100},
        {.name = "a tie goes to column 0", .heights = {100, 100, 100, 30}, .columns = 3, .insets = {}, .margin = 10,
         .width = 320, .frames = {{0, 0, 100, 100}, {110, 0, 100, 100}, {220, 0, 100, 100}, {0, 110, 100, 30}},
         .contentHeight = 140},
        {.name = "the top inset starts a column without row margin", .heights = {50, 40}, .columns = 1,
         .insets = EdgeInsets{20, 0, 0, 0}, .margin = 10, .width = 100, .frames = {{0, 20, 100, 50}, {0, 80, 100, 40}},
         .contentHeight = 120 + 20},
        {.name = "a zero-high first item leaves its column empty", .heights = {0, 40, 40}, .columns = 1, .insets = {},
         .margin = 10, .width = 100, .frames = {{0, 0, 100, 0}, {0, 0, 100, 40}, {0, 50, 100, 40}},
         .contentHeight = 90},
        {.name = "2.9 columns are two", .heights = {100, 100, 100}, .columns = 2.9, .insets = {}, .margin = 10,
         .width = 320, .frames = {{0, 0, 155, 100}, {165, 0, 155, 100}, {0, 110, 155, 100}}, .contentHeight = 210},
        {.name = "the top inset counts twice in the content", .heights = {100}, .columns = 1,
         .insets = EdgeInsets{10, 0, 10, 0}, .margin = 10, .width = 100, .frames = {{0, 10, 100, 100}},
         .contentHeight = 130},
        {.name = "left and right insets narrow the items", .heights = {10, 10}, .columns = 2,
         .insets = EdgeInsets{0, 10, 0, 20}, .margin = 10, .width = 330,
         .frames = {{10, 0, 145, 10}, {165, 0, 145, 10}}, .contentHeight = 10},
        {.name = "defaults: three columns, margins 10", .heights = {10, 10, 10, 10}, .columns = std::nullopt,
         .insets = std::nullopt, .margin = std::nullopt, .width = 320,
         .frames = {{0, 0, 100, 10}, {110, 0, 100, 10}, {220, 0, 100, 10}, {0, 20, 100, 10}}, .contentHeight = 30},
        {.name = "the channel page: two columns 1 apart", .heights = {200, 200, 200}, .columns = 2, .insets = {},
         .margin = 1, .width = 375, .frames = {{0, 0, 187, 200}, {188, 0, 187, 200}, {0, 201, 187, 200}},
         .contentHeight = 401},
        {.name = "below one column counts as one", .heights = {10, 10}, .columns = 0.5, .insets = {}, .margin = 10,
         .width = 100, .frames = {{0, 0, 100, 10}, {0, 20, 100, 10}}, .contentHeight = 30},
        {.name = "a negative count is one", .heights = {10}, .columns = -3, .insets = {}, .margin = 10, .width = 100,
         .frames = {{0, 0, 100, 10}}, .contentHeight = 10},
        {.name = "no number is one", .heights = {10}, .columns = std::nan(""), .insets = {}, .margin = 10, .width = 100,
         .frames = {{0, 0, 100, 10}}, .contentHeight = 10},
        {.name = "infinity is one", .heights = {10}, .columns = inf, .insets = {}, .margin = 10, .width = 100,
         .frames = {{0, 0, 100, 10}}, .contentHeight = 10},
        {.name = "no items: the insets alone", .heights = {}, .columns = 3, .insets = EdgeInsets{5, 0, 7, 0},
         .margin = 10, .width = 320, .frames = {}, .contentHeight = 5 + 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<Heights>();
        source->heights = c.heights;
        source->columns = c.columns;
        source->insets = c.insets;
        source->columnMargin = c.margin;
        source->rowMargin = c.margin;
        auto layout = prepare(source, c.width);
        EXPECT_EQ(frames(*layout), c.frames);
        // The content width stays 0; only the height comes from the layout.
        EXPECT_EQ(layout->collectionViewContentSize(), (Size{0, c.contentHeight}));
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // Attributes follow item order in section 0.
            EXPECT_EQ(layout->attrsArray()[i].indexPath, IndexPath::forItem(static_cast<long>(i), 0));
            // Every item's height is asked with the item width.
            EXPECT_EQ(source->asked.at(i), (std::pair<unsigned long, double>{i, c.frames[i].width()}));
        }
    }
}

TEST_F(RLKCollectionViewLayoutTest, QueriesAnswerThePreparedItemsAndChangeNothing) {
    auto source = std::make_shared<Heights>();
    source->columns = 2;
    // Heights cycle 50, 75 and 100 over 40 items in two columns, so a 200-point rect meets only
    // some of them.
    for (int i = 0; i < 40; ++i) source->heights.push_back(50 + (i % 3) * 25);
    auto layout = prepare(source, 320);
    const auto before = layout->attrsArray();
    const auto heights = layout->columnHeights();

    auto one = layout->layoutAttributesForItemAtIndexPath(IndexPath::forItem(7, 0));
    ASSERT_TRUE(one);
    EXPECT_EQ(*one, before[7]);
    // Past the last item or outside section 0, no attributes come back.
    EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath(IndexPath::forItem(40, 0)));
    EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath(IndexPath::forItem(0, 1)));

    const Rect visible{0, 300, 320, 200};
    const auto met = layout->layoutAttributesForElementsInRect(visible);
    ASSERT_FALSE(met.empty());
    std::vector<IndexPath> expected;
    for (const auto& a : before) {
        // The expected set is every prepared frame meeting the rect, in index order.
        if (a.frame.intersects(visible)) expected.push_back(a.indexPath);
    }
    std::vector<IndexPath> got;
    for (const auto& a : met) got.push_back(a.indexPath);
    EXPECT_EQ(got, expected);
    EXPECT_LT(met.size(), before.size());

    // Queries leave the prepared attributes and column heights as they were.
    EXPECT_EQ(layout->attrsArray(), before);
    EXPECT_EQ(layout->columnHeights(), heights);
}

TEST_F(RLKCollectionViewLayoutTest, ACollectionPlacesItsCellsWhereTheLayoutSays) {
    auto source = std::make_shared<Heights>();
    source->columns = 2;
    source->columnMargin = 1;
    source->rowMargin = 1;
    source->heights = std::vector<double>(25, 200);
    auto layout = RLKCollectionViewLayout::make();
    layout->setDataSourse(source);
    grid = CollectionView::make({0, 0, 375, 600}, layout);
    items->count = 25;
    grid->setDataSource(items);
    grid->registerClass<CollectionViewCell>("cell");
    window()->addSubview(grid);
    // Here the collection lays itself out in a window instead of calling prepareIfNeeded.
    runUntilIdle();
    // 25 items in two columns make 13 rows of 200 with 12 one-point gaps: 13 × 201 - 1 = 2612.
    EXPECT_EQ(grid->contentSize(), (Size{0, 13 * 201 - 1}));
    // Three rows of two meet the 600-pt view.
    EXPECT_EQ(grid->visibleCells().size(), 6u);
    // Item 3 is the second of row two: column 1 at x 188, and y 200 + 1.
    EXPECT_EQ(grid->cellForItemAtIndexPath(IndexPath::forItem(3, 0))->frame(), (Rect{188, 201, 187, 200}));
}
