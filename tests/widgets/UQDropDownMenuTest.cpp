/*
 * Drives the drop-down menu widget through a fake data source built from Column descriptions and a
 * delegate that records every reported choice. Each test calls build to put a fresh menu on a
 * plain screen in the test window. It then taps columns, rows, grid items or the dimmed area with
 * the touch driver, running the main loop until idle after each step. The checks cover the bar's
 * layout, list heights, open and closed state, indicator turns, cell looks, title cutting, the
 * opening animation and a change of data source. While the menu is open, its lists and dimming
 * view are direct subviews of the screen, which onScreen relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "support/TestWindow.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/AnimationEngine.h"
#include "ui/ImageView.h"
#include "ui/KeyframeAnimation.h"
#include "ui/Label.h"
#include "ui/TextMeasurer.h"
#include "widgets/UQCollectionViewCell.h"
#include "widgets/UQDropDownMenu.h"

using namespace ui;
using qvtest::TouchDriver;
using widgets::UQCollectionViewCell;
using widgets::UQDropDownMenu;
using widgets::UQIndexPath;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBarHeight = 44;

// One column of the fake source: a left table (with right tables per left row), or a grid.
struct Column {
    std::string title = "col";
    std::vector<std::string> left;
    std::map<long, std::vector<std::string>> right;  // by left row
    bool hasRight = false;
    bool grid = false;
    std::vector<std::string> items;
    double ratio = 1;
    std::optional<long> currentLeft;
};

class MenuSource : public widgets::UQDropDownMenuDataSource {
public:
    std::vector<Column> columns;
    bool answersColumnCount = true;

    // The side code picks the list: -1 asks for grid items, 0 for the left table, and anything
    // else for the right rows of leftRow, which count 0 when that left row has none. Right counts
    // are answered whatever hasRight says, which the height cases use.
    long numberOfRowsInColumn(UQDropDownMenu&, long column, long leftOrRight, long leftRow) override {
        const Column& c = columns.at(column);
        if (leftOrRight == -1) return static_cast<long>(c.items.size());
        if (leftOrRight == 0) return static_cast<long>(c.left.size());
        auto it = c.right.find(leftRow);
        return it == c.right.end() ? 0 : static_cast<long>(it->second.size());
    }
    // Uses the same side dispatch as the row count; at() makes an index past the column's rows
    // throw rather than read past the end.
    std::string titleForRowAtIndexPath(UQDropDownMenu&, const UQIndexPath& p) override {
        const Column& c = columns.at(p.column);
        if (p.leftOrRight == -1) return c.items.at(p.row);
        if (p.leftOrRight == 0) return c.left.at(p.row);
        return c.right.at(p.leftRow).at(p.row);
    }
    std::string titleForColumn(UQDropDownMenu&, long column) override { return columns.at(column).title; }
    double widthRatioOfLeftColumn(UQDropDownMenu&, long column) override { return columns.at(column).ratio; }
    bool haveRightTableViewInColumn(UQDropDownMenu&, long column) override { return columns.at(column).hasRight; }
    std::optional<long> currentLeftSelectedRow(UQDropDownMenu&, long column) override {
        return columns.at(column).currentLeft;
    }
    // With answersColumnCount off, the base class's default answer is used, which the
    // single-column test shows gives one column.
    long numberOfColumnsInMenu(UQDropDownMenu& menu) override {
        return answersColumnCount ? static_cast<long>(columns.size())
                                  : UQDropDownMenuDataSource::numberOfColumnsInMenu(menu);
    }
    bool displayByCollectionViewInColumn(UQDropDownMenu&, long column) override { return columns.at(column).grid; }
};

class MenuListener : public widgets::UQDropDownMenuDelegate {
public:
    std::vector<UQIndexPath> choices;
    // Appends each reported path in order, so tests compare the whole sequence of choices.
    void didSelectRowAtIndexPath(UQDropDownMenu&, const UQIndexPath& path) override { choices.push_back(path); }
};

// A one-table column whose first row is current, so its title and its first row agree.
Column sortColumn() {
    Column c;
    c.title = "默认排序";
    c.left = {"默认排序", "人气值", "关注量"};
    c.currentLeft = 0;
    return c;
}

// Two left rows with two and three right rows; the 0.4 ratio gives a 150-pt left table and a
// 225-pt right table on a 375-pt bar.
Column groupColumn() {
    Column c;
    c.title = "分组";
    c.left = {"A", "B"};
    c.right = {{0, {"A1", "A2"}}, {1, {"B1", "B2", "B3"}}};
    c.hasRight = true;
    c.ratio = 0.4;
    return c;
}

Column gridColumn(int items) {
    Column c;
    c.title = "网格";
    c.grid = true;
    for (int i = 0; i < items; ++i) c.items.push_back("g" + std::to_string(i));
    return c;
}

// A one-table column of count rows named r0, r1 and so on, with no current row reported.
Column rows(int count, double ratio = 1) {
    Column c;
    for (int i = 0; i < count; ++i) c.left.push_back("r" + std::to_string(i));
    c.ratio = ratio;
    return c;
}

// Reads the layer's rotation key path, so 0 is a closed indicator and pi an open one.
double rotation(const Layer& layer) { return layer.valueForKeyPath("transform.rotation").as<double>(); }

class UQDropDownMenuTest : public UiTest {
protected:
    // Reuses the shared source and listener but makes a new screen and menu each time, so looping
    // tests must remove the previous screen first. The source is set before the menu joins the
    // screen, and the final drain lets pending work finish before the first check.
    void build(std::vector<Column> columns, bool withDelegate = true) {
        source->columns = std::move(columns);
        screen = widgettest::addPlainScreen(window());
        menu = UQDropDownMenu::make({0, 0}, kBarHeight);
        menu->setIndicatorColor(Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
        menu->setSeparatorColor(Color::white(0.6));
        menu->setTextColor(Color::white(0.2));
        menu->setDataSource(source);
        if (withDelegate) menu->setDelegate(listener);
        screen->addSubview(menu);
        runUntilIdle();
    }
    void tapColumn(long k) {
        // Columns share the bar equally: with 3 columns on 375 pt each is 125 wide, so column 1 is
        // tapped at (187.5, 22).
        const double w = menu->bounds().width() / static_cast<double>(menu->numOfMenu());
        TouchDriver::tapAt(window(), {w * static_cast<double>(k) + w / 2, kBarHeight / 2});
        runUntilIdle();
    }
    void tapDimmed() {
        // A point well below the bar and below any open list, whose tallest case ends at 44 + 190
        // = 234, so it hits only the dimmed area.
        TouchDriver::tapAt(window(), {200, 640});
        runUntilIdle();
    }
    // True only for views placed directly on the screen, which is where the menu puts its lists
    // and dimming view while open.
    bool onScreen(const std::shared_ptr<View>& v) const { return v->superview() == screen; }
    std::string title(long column) const { return menu->titles().at(column)->string(); }

    std::shared_ptr<MenuSource> source = std::make_shared<MenuSource>();
    std::shared_ptr<MenuListener> listener = std::make_shared<MenuListener>();
    std::shared_ptr<View> screen;
    std::shared_ptr<UQDropDownMenu> menu;
};

}  // namespace

TEST_F(UQDropDownMenuTest, BuildsOneColumnPerSourceColumnWithTitlesIndicatorsAndSeparators) {
    build({sortColumn(), groupColumn(), gridColumn(3)});
    ASSERT_EQ(menu->numOfMenu(), 3);
    EXPECT_EQ(menu->frame(), (Rect{0, 0, 375, kBarHeight}));
    EXPECT_EQ(menu->currentSelectedMenudIndex(), -1);
    EXPECT_FALSE(menu->show());
    const double columnW = 125;
    for (long i = 0; i < 3; ++i) {
        const auto& t = *menu->titles()[i];
        // Each column's title sits 40 pt into its own column, its triangle 8 pt after it.
        EXPECT_DOUBLE_EQ(t.position().x, columnW * static_cast<double>(i) + 40) << i;
        EXPECT_DOUBLE_EQ(t.position().y, kBarHeight / 2);
        EXPECT_EQ(t.foregroundColor(), Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
        EXPECT_DOUBLE_EQ(t.fontSize(), 14);
        const auto& ind = *menu->indicators()[i];
        EXPECT_DOUBLE_EQ(ind.position().x, t.position().x + t.bounds().width() / 2 + 8);
        EXPECT_EQ(ind.fillColor(), menu->indicatorColor());
        EXPECT_DOUBLE_EQ(rotation(ind), 0);
        const auto& bg = *menu->bgLayers()[i];
        // Each column's background leaves half a point at the top and the bottom, matching the
        // 0.5-pt bottom shadow, so it spans y 0.5 to 43.5.
        EXPECT_EQ(bg.frame(), (Rect{columnW * static_cast<double>(i), 0.5, columnW, kBarHeight - 1}));
    }
    EXPECT_EQ(menu->bottomShadow()->frame(), (Rect{0, kBarHeight - 0.5, 375, 0.5}));
    EXPECT_EQ(menu->bottomShadow()->backgroundColor(), menu->separatorColor());
    // Two separators: between the columns only.
    int separators = 0;
    for (const auto& l : menu->layer()->sublayers()) {
        // Separators are told apart from the other sublayers only by their 1 × 44 size.
        if (l->bounds().size == Size{1, kBarHeight}) {
            ++separators;
            EXPECT_EQ(l->backgroundColor(), menu->separatorColor());
        }
    }
    EXPECT_EQ(separators, 2);
}

TEST_F(UQDropDownMenuTest, WithoutAColumnCountTheWholeBarIsOneColumn) {
    source->answersColumnCount = false;
    build({sortColumn(), groupColumn()});
    ASSERT_EQ(menu->numOfMenu(), 1);
    // x = 370 is near the right edge, yet with a single column the whole width opens column 0.
    TouchDriver::tapAt(window(), {370, kBarHeight / 2});
    runUntilIdle();
    EXPECT_TRUE(menu->show());
    EXPECT_EQ(menu->currentSelectedMenudIndex(), 0);
}

TEST_F(UQDropDownMenuTest, OpenListHeightsFollowRowAndItemCounts) {
    struct Case {
        const char* name;
        Column column;
        double height;
    };
    Column moreRight = rows(2);
    moreRight.right = {{0, {"x", "y", "z", "w"}}};  // answered, though the column has no right table
    // Rows and grid lines are 38 pt, and a list stops growing at five of them (190 pt). The grid
    // puts two items on a line, so 3 items take 2 lines (76 pt) while 10 or 11 reach the cap. The
    // last case opens at 4 × 38 = 152 because the four right rows of left row 0 outnumber the two
    // left rows.
    const std::vector<Case> cases = {
        {"2 rows", rows(2), 76},        {"5 rows", rows(5), 190},      {"7 rows scroll", rows(7), 190},
        {"no rows", rows(0), 0},        {"grid of 3", gridColumn(3), 76}, {"grid of 10", gridColumn(10), 190},
        {"grid of 11", gridColumn(11), 190}, {"right table answers more", moreRight, 152},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build({c.column});
        tapColumn(0);
        ASSERT_TRUE(menu->show());
        if (c.column.grid) {
            EXPECT_EQ(menu->collectionView()->frame(), (Rect{0, kBarHeight, 375, c.height}));
            EXPECT_FALSE(onScreen(menu->leftTableView()));
        } else {
            EXPECT_EQ(menu->leftTableView()->frame(), (Rect{0, kBarHeight, 375, c.height}));
            // Framed and sized in every table column: with the whole width on the left it has
            // none, yet takes its share of the height.
            EXPECT_EQ(menu->rightTableView()->frame(), (Rect{375, kBarHeight, 0, c.height}));
            EXPECT_TRUE(onScreen(menu->rightTableView()));
        }
        EXPECT_TRUE(onScreen(menu->backGroundView()));
        // Each case builds a new screen, so the old one is removed and drained first.
        screen->removeFromSuperview();
        runUntilIdle();
    }
}

TEST_F(UQDropDownMenuTest, StateFollowsTapsChoicesAndTheDimmedArea) {
    // Col taps a column, Dim the dimmed area, Left and Right a row of that table and Item a grid
    // item, each by index; Dim ignores its index.
    enum Kind { Col, Dim, Left, Right, Item };
    struct Step {
        Kind kind;
        long index = 0;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool withDelegate;
        long current;
        bool show;
        bool dim, tables, grid;
        std::vector<double> rotations;
        std::vector<std::string> titles;
        std::vector<UQIndexPath> choices;
    };
    const std::vector<std::string> initial = {"默认排序", "分组", "网格"};
    // Each case lists the expected current column, open state, dimming view, tables, grid,
    // indicator turns, titles and reported choices. A chosen row closes the menu and retitles its
    // column only with a delegate set. A left row of a two-table column reports a choice yet keeps
    // both tables open, and the right row then closes the menu.
    const std::vector<Case> cases = {
        {"open", {{Col, 0}}, true, 0, true, true, true, false, {kPi, 0, 0}, initial, {}},
        {"same column closes", {{Col, 0}, {Col, 0}}, true, 0, false, false, false, false, {0, 0, 0}, initial, {}},
        {"closed column reopens", {{Col, 0}, {Col, 0}, {Col, 0}}, true, 0, true, true, true, false, {kPi, 0, 0},
         initial, {}},
        {"other column", {{Col, 0}, {Col, 1}}, true, 1, true, true, true, false, {0, kPi, 0}, initial, {}},
        {"table to grid", {{Col, 0}, {Col, 2}}, true, 2, true, true, false, true, {0, 0, kPi}, initial, {}},
        {"grid to table", {{Col, 2}, {Col, 0}}, true, 0, true, true, true, false, {kPi, 0, 0}, initial, {}},
        {"dimmed tap", {{Col, 0}, {Dim}}, true, 0, false, false, false, false, {0, 0, 0}, initial, {}},
        {"final choice", {{Col, 0}, {Left, 2}}, true, 0, false, false, false, false, {0, 0, 0},
         {"关注量", "分组", "网格"}, {{0, 0, 2, 2}}},
        {"choice without delegate", {{Col, 0}, {Left, 2}}, false, 0, true, true, true, false, {kPi, 0, 0}, initial,
         {}},
        {"left row keeps two tables open", {{Col, 1}, {Left, 1}}, true, 1, true, true, true, false, {0, kPi, 0},
         initial, {{1, 0, 1, 1}}},
        {"left row then right row", {{Col, 1}, {Left, 1}, {Right, 1}}, true, 1, false, false, false, false,
         {0, 0, 0}, {"默认排序", "B2", "网格"}, {{1, 0, 1, 1}, {1, 1, 1, 1}}},
        {"grid item", {{Col, 2}, {Item, 3}}, true, 2, false, false, false, false, {0, 0, 0},
         {"默认排序", "分组", "g3"}, {{2, -1, -1, 3}}},
        {"grid item without delegate", {{Col, 2}, {Item, 3}}, false, 2, true, true, false, true, {0, 0, kPi},
         initial, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener outlives each case, so its record is cleared before the next build.
        listener->choices.clear();
        build({sortColumn(), groupColumn(), gridColumn(5)}, c.withDelegate);
        for (const auto& s : c.steps) {
            switch (s.kind) {
                case Col: tapColumn(s.index); break;
                case Dim: tapDimmed(); break;
                case Left: ASSERT_TRUE(widgettest::tapRow(window(), *menu->leftTableView(), s.index)); break;
                case Right: ASSERT_TRUE(widgettest::tapRow(window(), *menu->rightTableView(), s.index)); break;
                case Item: ASSERT_TRUE(widgettest::tapItem(window(), *menu->collectionView(), s.index)); break;
            }
            runUntilIdle();
        }
        // Past every closing animation.
        advance(0.3);
        EXPECT_EQ(menu->currentSelectedMenudIndex(), c.current);
        EXPECT_EQ(menu->show(), c.show);
        EXPECT_EQ(onScreen(menu->backGroundView()), c.dim);
        EXPECT_EQ(onScreen(menu->leftTableView()), c.tables);
        EXPECT_EQ(onScreen(menu->rightTableView()), c.tables);
        EXPECT_EQ(onScreen(menu->collectionView()), c.grid);
        for (long i = 0; i < 3; ++i) {
            EXPECT_NEAR(rotation(*menu->indicators()[i]), c.rotations[i], 1e-9) << "column " << i;
            EXPECT_EQ(title(i), c.titles[i]) << "column " << i;
        }
        EXPECT_EQ(listener->choices, c.choices);
        screen->removeFromSuperview();
        runUntilIdle();
    }
}

TEST_F(UQDropDownMenuTest, TwoTablesListTheChosenGroupAndMarkTheLeftRowUntilTheFirstTap) {
    build({groupColumn()});
    tapColumn(0);
    auto& left = *menu->leftTableView();
    auto& right = *menu->rightTableView();
    // The left table takes 0.4 of 375 = 150 pt and the right table the remaining 225; both open 76
    // pt high, which is two 38-pt rows.
    EXPECT_EQ(left.frame(), (Rect{0, kBarHeight, 150, 76}));
    EXPECT_EQ(right.frame(), (Rect{150, kBarHeight, 225, 76}));
    EXPECT_EQ(right.numberOfRowsInSection(0), 2);  // group A
    // From the opening until the first left-row tap the current left row has a white ground.
    left.layoutIfNeeded();
    EXPECT_EQ(left.cellForRowAtIndexPath(IndexPath::forRow(0, 0))->backgroundColor(), Color::white());

    ASSERT_TRUE(widgettest::tapRow(window(), left, 1));
    // A left-row tap sets hadSelected and the left row, and the right table then reloads with that
    // group's rows.
    EXPECT_TRUE(menu->hadSelected());
    EXPECT_EQ(menu->leftSelectedRow(), 1);
    EXPECT_EQ(right.numberOfRowsInSection(0), 3);  // group B
    EXPECT_EQ(left.indexPathForSelectedRow(), IndexPath::forRow(1, 0));
    right.layoutIfNeeded();
    // The list keeps the height it opened with (two rows); the third row is scrolled to.
    EXPECT_DOUBLE_EQ(right.frame().height(), 76);
    std::vector<std::string> texts;
    for (long r = 0; r < 2; ++r) {
        auto cell = right.cellForRowAtIndexPath(IndexPath::forRow(r, 0));
        ASSERT_TRUE(cell);
        texts.push_back(cell->viewWithTag(UQDropDownMenu::kRowLabelTag)->displayedText());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"B1", "B2"}));
}

TEST_F(UQDropDownMenuTest, TheCurrentRowOfAOneTableColumnShowsTheChosenLook) {
    Column column = sortColumn();
    column.currentLeft = 1;
    build({column});
    // A positive first point turns on the inset layout, with labels starting 18 pt from the left
    // on a light ground.
    menu->setUpTitleOrgin({18, 5}, {300, 5});
    tapColumn(0);
    EXPECT_EQ(menu->leftSelectedRow(), 1);
    auto& left = *menu->leftTableView();
    left.layoutIfNeeded();
    const Color red = Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0);
    for (long r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        auto cell = left.cellForRowAtIndexPath(IndexPath::forRow(r, 0));
        ASSERT_TRUE(cell);
        auto label = std::dynamic_pointer_cast<Label>(cell->viewWithTag(UQDropDownMenu::kRowLabelTag));
        ASSERT_TRUE(label);
        // Left-aligned at 18, in the middle of the 38-pt row of a fresh 44-pt cell.
        EXPECT_DOUBLE_EQ(label->frame().origin.x, 18);
        EXPECT_DOUBLE_EQ(label->center().y, 19);
        EXPECT_EQ(cell->contentView()->backgroundColor(), Color::rgb(0xf7 / 255.0, 0xf7 / 255.0, 0xf7 / 255.0));
        // Counts the image views among the cell's direct subviews to find the check mark; only the
        // current row is expected to have one.
        auto checks = std::count_if(cell->subviews().begin(), cell->subviews().end(),
                                    [](const auto& v) { return v->template isKindOf<ImageView>(); });
        if (r == 1) {
            EXPECT_EQ(label->textColor(), red);
            EXPECT_EQ(cell->backgroundColor(), Color::white());
            ASSERT_EQ(checks, 1);
            auto check = std::static_pointer_cast<ImageView>(cell->subviews().back());
            EXPECT_EQ(check->shownImageName(), "ico_make");
            // The 16 × 12 check sits 20 pt from the right edge (x = 339) and is centred in the
            // 38-pt row: (38 - 12) / 2 = 13.
            EXPECT_EQ(check->frame(), (Rect{375 - 20 - 16, 13, 16, 12}));
        } else {
            EXPECT_EQ(label->textColor(), menu->textColor());
            EXPECT_EQ(checks, 0);
        }
    }
    EXPECT_EQ(left.separatorStyle(), TableView::SeparatorStyle::None);
}

TEST_F(UQDropDownMenuTest, SwitchPointsCountOnlyWhenAboveZero) {
    // (-5, -5) is not a switch that is on: the rows stay centred without the light ground.
    build({sortColumn()});
    menu->setUpTitleOrgin({-5, -5}, {0, 0});
    tapColumn(0);
    auto& left = *menu->leftTableView();
    left.layoutIfNeeded();
    auto cell = left.cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    auto label = cell->viewWithTag(UQDropDownMenu::kRowLabelTag);
    const double w = TextMeasurer::width("默认排序", Font::systemFont(14));
    // Without the inset, the label is centred and as wide as its text, so x = (375 - w) / 2, and
    // it takes the full 44-pt cell height.
    EXPECT_DOUBLE_EQ(label->frame().origin.x, (375 - w) / 2);
    EXPECT_EQ(label->frame().height(), 44);
    EXPECT_NE(cell->contentView()->backgroundColor(), Color::rgb(0xf7 / 255.0, 0xf7 / 255.0, 0xf7 / 255.0));
}

TEST_F(UQDropDownMenuTest, GridMarksTheItemMatchingTheTitleAndRecyclesItsCells) {
    Column grid = gridColumn(4);
    // The item whose title equals the column title, g2 at index 2, is the one that gets the mark.
    grid.title = "g2";
    build({grid});
    tapColumn(0);
    auto& cv = *menu->collectionView();
    cv.layoutIfNeeded();
    for (long i = 0; i < 4; ++i) {
        auto cell = std::dynamic_pointer_cast<UQCollectionViewCell>(cv.cellForItemAtIndexPath(IndexPath::forItem(i, 0)));
        ASSERT_TRUE(cell);
        // Two items share a line with a 1-pt gap, so each is (375 - 1) / 2 = 187 pt wide and the
        // mark sits at 187 - 26 = 161.
        EXPECT_DOUBLE_EQ(cell->frame().width(), (375 - 1) / 2.0);
        // An accessory that exists but is not placed in this cell does not count as a mark.
        const bool marked = cell->accessoryView() && cell->accessoryView()->superview().get() == cell.get();
        EXPECT_EQ(marked, i == 2) << i;
        if (marked) {
            EXPECT_EQ(cell->accessoryView()->frame(), (Rect{(375 - 1) / 2.0 - 26, 13, 16, 12}));
        }
    }
    // Closing and reopening the grid must not build new cells: the count after the reload equals
    // the count before it.
    const long built = cv.cellsBuilt();
    tapColumn(0);
    tapColumn(0);
    cv.layoutIfNeeded();
    EXPECT_EQ(cv.cellsBuilt(), built);
}

TEST_F(UQDropDownMenuTest, ALongTitleIsCutToItsColumnAndTheIndicatorFollowsIt) {
    Column a = rows(2);
    a.left = {"一个非常非常非常非常长的排序方式名称", "短"};
    a.title = "短";
    build({a, rows(1)});
    // Two columns of 187.5 pt leave 187.5 - 25 = 162.5 pt for a title.
    const double limit = 375 / 2.0 - 25;
    auto& t = *menu->titles()[0];
    auto& ind = *menu->indicators()[0];
    EXPECT_LT(t.bounds().width(), limit);

    tapColumn(0);
    ASSERT_TRUE(widgettest::tapRow(window(), *menu->leftTableView(), 0));
    EXPECT_EQ(t.string(), "一个非常非常非常非常长的排序方式名称");
    EXPECT_DOUBLE_EQ(t.bounds().width(), limit);
    // The indicator follows the cut width: 40 + 162.5 / 2 + 8 = 129.25.
    EXPECT_DOUBLE_EQ(ind.position().x, 40 + limit / 2 + 8);
}

TEST_F(UQDropDownMenuTest, AReopenWithinTheClosingAnimationKeepsTheListOnScreen) {
    build({sortColumn(), gridColumn(3)});
    tapColumn(0);
    tapColumn(0);  // closing: removal due in 0.2 s
    advance(0.1);
    tapColumn(0);  // opened again before it
    advance(0.3);
    EXPECT_TRUE(menu->show());
    EXPECT_TRUE(onScreen(menu->leftTableView()));
    EXPECT_TRUE(onScreen(menu->backGroundView()));
    // Three rows of 38 pt: the reopened list keeps its full height.
    EXPECT_DOUBLE_EQ(menu->leftTableView()->frame().height(), 3 * 38);

    // Moving to the grid closes the tables for good: they leave once their animation ends.
    tapColumn(1);
    // This is past the tables' closing time; the dimming view stays because the grid is now open.
    advance(0.3);
    EXPECT_FALSE(onScreen(menu->leftTableView()));
    EXPECT_TRUE(onScreen(menu->collectionView()));
    EXPECT_TRUE(onScreen(menu->backGroundView()));
}

TEST_F(UQDropDownMenuTest, OpeningDimsTheScreenAndTurnsTheIndicatorWithItsCurve) {
    build({sortColumn()});
    AnimationEngine::shared().clearLog();
    tapColumn(0);
    auto& ind = *menu->indicators()[0];
    auto turn = std::dynamic_pointer_cast<const KeyframeAnimation>(ind.animationForKey("transform.rotation"));
    ASSERT_TRUE(turn);
    // A 0.25 s turn from 0 to pi with exactly two key values.
    EXPECT_DOUBLE_EQ(turn->duration(), 0.25);
    EXPECT_EQ(turn->timingFunction(), TimingFunction::controlPoints(0.4, 0, 0.2, 1));
    ASSERT_EQ(turn->values().size(), 2u);
    EXPECT_DOUBLE_EQ(turn->values()[0].as<double>(), 0);
    EXPECT_DOUBLE_EQ(turn->values()[1].as<double>(), kPi);
    // Only the key-frame turn moves the triangle: setting its end value adds no animation.
    EXPECT_EQ(ind.animationKeys(), (std::vector<std::string>{"transform.rotation"}));
    EXPECT_EQ(menu->backGroundView()->backgroundColor(), Color::black().withAlpha(0.3));
    // The bar stays above the dimming view, the list above both.
    const auto& order = screen->subviews();
    // Gives the index of a view among the screen's subviews; a higher index is drawn above a lower
    // one.
    auto pos = [&](const View* v) { return std::find_if(order.begin(), order.end(), [&](auto& s) { return s.get() == v; }) - order.begin(); };
    EXPECT_LT(pos(menu->backGroundView().get()), pos(menu.get()));
    EXPECT_LT(pos(menu.get()), pos(menu->leftTableView().get()));
}

TEST_F(UQDropDownMenuTest, ASecondDataSourceKeepsTheBarsColumns) {
    build({sortColumn(), groupColumn()});
    auto other = std::make_shared<MenuSource>();
    other->columns = {rows(4), rows(4), rows(4)};
    // The new source has three columns, but the bar keeps the two it was built with; only the rows
    // of an opened list come from the new source.
    menu->setDataSource(other);
    EXPECT_EQ(menu->numOfMenu(), 2);
    EXPECT_EQ(title(0), "默认排序");
    EXPECT_EQ(menu->dataSource(), other);
    tapColumn(0);
    EXPECT_EQ(menu->leftTableView()->numberOfRowsInSection(0), 4);
}

TEST_F(UQDropDownMenuTest, AnEmptyListOpensWithoutHeightAndTheDimmedAreaClosesIt) {
    build({rows(0)});
    tapColumn(0);
    EXPECT_TRUE(menu->show());
    // A list with no rows opens at zero height, yet the menu still counts as open and the dimmed
    // area still closes it.
    EXPECT_DOUBLE_EQ(menu->leftTableView()->frame().height(), 0);
    tapDimmed();
    advance(0.3);
    EXPECT_FALSE(menu->show());
    EXPECT_FALSE(onScreen(menu->backGroundView()));
}
