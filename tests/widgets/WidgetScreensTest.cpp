/*
 * Shows pop-up, menu, picker and grid widgets on a plain white screen that sits over a root
 * controller. Each test opens or shows its widget and then calls expectSeen. expectSeen advances
 * half a second and checks that the window renders to a non-blank PNG the size of the main screen.
 * It then saves a screenshot and compares a dump of the chosen view with a golden file. SortMenu
 * and Tiles are the data sources for the drop-down menu and the waterfall grid. TearDown hides any
 * list menu shown through its class method.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "support/ControllerTest.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/TouchDriver.h"
#include "support/ViewDump.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "widgets/PopoverView.h"
#include "widgets/QJAreaPickerView.h"
#include "widgets/QVImageTitleHorizontalControl.h"
#include "widgets/RLKCollectionViewLayout.h"
#include "widgets/RLKDownMenuView.h"
#include "widgets/UQDropDownMenu.h"
#include "widgets/VZPopover.h"

using namespace ui;
using qvtest::Golden;
using qvtest::RenderedPng;
using qvtest::TouchDriver;
using qvtest::ViewDump;

// Each main widget on a plain screen: rendered to a PNG (the screen's size, not blank) and its
// view tree compared with a golden dump.
namespace {

// A single-column sort menu: three rows on the left side, none on the right. The column title is
// the first row, the left column takes the full width, there is no right table, and row 0 is
// selected.
class SortMenu : public widgets::UQDropDownMenuDataSource {
public:
    std::vector<std::string> rows = {"默认排序", "人气值", "关注量"};
    long numberOfRowsInColumn(widgets::UQDropDownMenu&, long, long leftOrRight, long) override {
        // Only the left side (leftOrRight == 0) has rows, and the right side reports zero.
        return leftOrRight == 0 ? static_cast<long>(rows.size()) : 0;
    }
    std::string titleForRowAtIndexPath(widgets::UQDropDownMenu&, const widgets::UQIndexPath& p) override {
        // at() throws for a row past the three titles instead of reading outside the vector.
        return rows.at(p.row);
    }
    std::string titleForColumn(widgets::UQDropDownMenu&, long) override { return rows[0]; }
    double widthRatioOfLeftColumn(widgets::UQDropDownMenu&, long) override { return 1; }
    bool haveRightTableViewInColumn(widgets::UQDropDownMenu&, long) override { return false; }
    std::optional<long> currentLeftSelectedRow(widgets::UQDropDownMenu&, long) override { return 0; }
};

// Serves the same nine items to the collection view as cells and to the waterfall layout as
// heights, a column count and margins.
class Tiles : public CollectionViewDataSource, public widgets::RLKCollectionViewLayoutDataSourse {
public:
    long numberOfItemsInSection(CollectionView&, long) override { return 9; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, const IndexPath& p) override {
        auto cell = cv.dequeueReusableCell("tile", p);
        // The grey level grows with the item, so neighbouring tiles can be told apart: item 0 gets
        // 0.3 and item 8 gets 0.3 + 0.56 = 0.86.
        cell->setBackgroundColor(Color::white(0.3 + 0.07 * static_cast<double>(p.item())));
        return cell;
    }
    double heightForItemAtIndex(widgets::RLKCollectionViewLayout&, unsigned long index, double) override {
        // Heights cycle through 120, 160 and 200 by index modulo 3 (index 4 gives 160). The two
        // columns therefore end at different heights.
        return 120 + 40 * static_cast<double>(index % 3);
    }
    // Two columns, with one point between columns and between rows.
    std::optional<double> columnCountInLayout(widgets::RLKCollectionViewLayout&) override { return 2; }
    std::optional<double> columnMarginInLayout(widgets::RLKCollectionViewLayout&) override { return 1; }
    std::optional<double> rowMarginInLayout(widgets::RLKCollectionViewLayout&) override { return 1; }
};

class WidgetScreensTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        showRoot("root");
        // The screen is added to the app window after the root is shown, so it lies above the
        // root's view.
        screen = widgettest::addPlainScreen(appWindow());
    }
    void TearDown() override {
        // The list menu is shown through a class method rather than added to this test's screen.
        // It is hidden here so it does not stay on the window.
        widgets::RLKDownMenuView::hiddenMenu();
        ControllerTest::TearDown();
    }
    // Lets every opening animation finish, then renders the window and dumps `root`.
    void expectSeen(const std::string& name, const View& root) {
        advance(0.5);
        // The expected size is the main screen's bounds, so the rendered window must be
        // screen-sized.
        EXPECT_TRUE(RenderedPng::sizedAndNotBlank(RenderedPng::of(*appWindow()), Screen::main().bounds().size));
        qvtest::saveScreenshot(*appWindow(), "widgets_" + name);
        // Only `root` is dumped. Tests pass either the screen or the shown widget itself,
        // depending on which tree holds the widget.
        EXPECT_TRUE(Golden::matches("widgets/" + name, ViewDump::dump(root)));
    }
    std::shared_ptr<View> screen;
};

}  // namespace

TEST_F(WidgetScreensTest, DropDownMenuOpen) {
    auto source = std::make_shared<SortMenu>();
    // The origin comes first and the bar height (44) second.
    auto menu = widgets::UQDropDownMenu::make({0, 0}, 44);
    menu->setIndicatorColor(Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
    menu->setSeparatorColor(Color::white(156 / 255.0));
    menu->setTextColor(Color::white(156 / 255.0));
    menu->setDataSource(source);
    menu->setUpTitleOrgin({18, 5}, {300, 5});
    screen->addSubview(menu);
    // Idling here lets the menu lay out its bar before the tap hits it.
    runUntilIdle();
    // (100, 22) lies inside the 44-point bar, halfway down and within its left part, where the
    // single column's title sits. The tap opens that column's list.
    TouchDriver::tapAt(appWindow(), {100, 22});
    expectSeen("drop_down_menu", *screen);
}

TEST_F(WidgetScreensTest, PopoverTitleMenu) {
    auto popover = widgets::VZPopover::popover();
    popover->showAtPoint({60, 90}, {"主播", "直播间"}, screen, nullptr);
    expectSeen("popover_title_menu", *screen);
}

TEST_F(WidgetScreensTest, ArrowPopoverMenu) {
    auto anchor = View::make({20, 60, 80, 30});
    screen->addSubview(anchor);
    auto menu = widgets::PopoverView::make();
    menu->setMenuTitles({"主播", "直播间"});
    menu->showFromView(anchor, nullptr);
    // The golden compares the menu's own tree, not the screen's.
    expectSeen("arrow_popover_menu", *menu);
}

TEST_F(WidgetScreensTest, AreaPicker) {
    // initWithStyle returns a pointer that the next line checks before any use.
    auto picker = widgets::QJAreaPickerView::initWithStyle(widgets::QJAreaPickerView::kStyleProvinceCityDistrict, {}, {});
    ASSERT_TRUE(picker);
    picker->setBackgroundColor(Color::white(0.9));
    picker->showInView(screen);
    expectSeen("area_picker", *picker);
}

TEST_F(WidgetScreensTest, ListMenu) {
    // Shown through the class method with an empty row block, and not added to the screen.
    // TearDown hides it again.
    auto menu = widgets::RLKDownMenuView::showMenuWithFrame({48, 120, 100, 100}, {"10", "100", "500", "其他"},
                                                            [](long, const std::string&) {});
    // A one-point light border makes the table's edges visible in the screenshot.
    menu->tableView()->layer()->setBorderWidth(1);
    menu->tableView()->layer()->setBorderColor(Color::white(0.8));
    expectSeen("list_menu", *menu);
}

TEST_F(WidgetScreensTest, WaterfallGridAndImageTitleControl) {
    auto tiles = std::make_shared<Tiles>();
    auto layout = widgets::RLKCollectionViewLayout::make();
    // The layout gets its data source before the grid is created with it.
    layout->setDataSourse(tiles);
    // The grid starts 44 points down and is 375 points wide. The control above it sits in that top
    // strip.
    auto grid = CollectionView::make({0, 44, 375, 623}, layout);
    grid->setDataSource(tiles);
    // The "tile" identifier must be registered before cellForItemAtIndexPath dequeues with it.
    grid->registerClass<CollectionViewCell>("tile");
    screen->addSubview(grid);
    auto control = widgets::QVImageTitleHorizontalControl::make({10, 10, 55, 25});
    control->setTitle("主播");
    // An 8 by 4 grey image next to the title gives the control both an image and a title to lay
    // out.
    control->setImage(Image::filled(Color::gray(), {8, 4}));
    screen->addSubview(control);
    expectSeen("waterfall_and_type_switch", *screen);
}
