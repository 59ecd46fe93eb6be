/*
 * Tests the shared drop-down menu. Showing it puts a full-window overlay on top of the app window,
 * with a white table at the given frame. Tapping a row reports the row's index and title to the
 * caller's block and closes the menu. Tapping outside the table closes it without a report. Each
 * new show replaces the previous block, and closing releases it. `TearDown` hides the menu so it
 * never carries over into the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WidgetTestSupport.h"
#include "support/ControllerTest.h"
#include "support/TouchDriver.h"
#include "widgets/RLKDownMenuView.h"
#include "widgets/RLKDownMenuViewCell.h"

using namespace ui;
using qvtest::TouchDriver;
using widgets::RLKDownMenuView;

namespace {

// Four titles, so the last row's index is 3.
const std::vector<std::string> kRewards = {"10", "100", "500", "其他"};

class RLKDownMenuViewTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        showRoot("root");
    }
    void TearDown() override {
        RLKDownMenuView::hiddenMenu();
        ControllerTest::TearDown();
    }
    // Records each pick as "caller index title", which lets tests check who was told and what.
    RLKDownMenuView::ClickBlock recorder(std::string caller) {
        return [this, caller](long index, const std::string& title) {
            picks.push_back(caller + " " + std::to_string(index) + " " + title);
        };
    }
    std::vector<std::string> picks;
};

}  // namespace

TEST_F(RLKDownMenuViewTest, ARowReportsItsIndexAndTitleThenTheMenuCloses) {
    auto menu = RLKDownMenuView::showMenuWithFrame({100, 200, 80, 100}, kRewards, recorder("dialog"));
    runUntilIdle();
    EXPECT_EQ(menu, RLKDownMenuView::sharedInstance());
    EXPECT_EQ(menu->superview(), appWindow());
    EXPECT_EQ(appWindow()->subviews().back(), menu);
    // The overlay fills the window, while the table alone takes the frame passed in.
    EXPECT_EQ(menu->frame(), appWindow()->bounds());
    auto& table = *menu->tableView();
    EXPECT_EQ(table.frame(), (Rect{100, 200, 80, 100}));
    EXPECT_EQ(table.backgroundColor(), Color::white());
    table.layoutIfNeeded();
    auto cell = table.cellForRowAtIndexPath(IndexPath::forRow(3, 0));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isKindOf<widgets::RLKDownMenuViewCell>());
    // At 25 points per row, the four rows exactly fill the table's height of 100.
    EXPECT_EQ(cell->frame().height(), 25);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->textLabel()->frame(), cell->bounds());
    EXPECT_EQ(cell->textLabel()->font(), Font::systemFont(12));
    EXPECT_EQ(cell->textLabel()->textColor(), Color::white(0.6118));
    EXPECT_EQ(cell->textLabel()->textAlignment(), TextAlignment::Center);

    // A tap on row 3 must reach the block as "dialog 3 其他" and take the overlay off the window.
    ASSERT_TRUE(widgettest::tapRow(appWindow(), table, 3));
    EXPECT_EQ(picks, (std::vector<std::string>{"dialog 3 其他"}));
    EXPECT_EQ(menu->superview(), nullptr);

    // Shown again, no row is left selected from the last choice.
    RLKDownMenuView::showMenuWithFrame({100, 200, 80, 100}, kRewards, recorder("dialog"));
    // The same table object is reused by the next show, so a selection left from the last pick
    // would still appear.
    EXPECT_FALSE(table.indexPathForSelectedRow());
}

TEST_F(RLKDownMenuViewTest, ATapOutsideTheListClosesWithoutAReport) {
    auto menu = RLKDownMenuView::showMenuWithFrame({100, 200, 80, 100}, kRewards, recorder("dialog"));
    runUntilIdle();
    // The point (30, 500) lies outside the table's x 100–180 and y 200–300, so it hits only the
    // overlay.
    TouchDriver::tapAt(appWindow(), {30, 500});
    runUntilIdle();
    EXPECT_TRUE(picks.empty());
    EXPECT_EQ(menu->superview(), nullptr);
}

TEST_F(RLKDownMenuViewTest, AnEmptyListShowsAnEmptyTableAndClosesOnAnOutsideTap) {
    auto menu = RLKDownMenuView::showMenuWithFrame({20, 100, 100, 75}, {}, recorder("form"));
    runUntilIdle();
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), 0);
    // A tap on the list itself is the list's, not the overlay's.
    TouchDriver::tapAt(appWindow(), {50, 130});
    runUntilIdle();
    EXPECT_EQ(menu->superview(), appWindow());
    // The point (300, 400) lies outside that frame, so this tap closes the menu.
    TouchDriver::tapAt(appWindow(), {300, 400});
    runUntilIdle();
    EXPECT_EQ(menu->superview(), nullptr);
    EXPECT_TRUE(picks.empty());
}

TEST_F(RLKDownMenuViewTest, OnlyTheLastCallerHearsAndAClosedMenuKeepsNoCallerAlive) {
    auto firstCaller = std::make_shared<int>(1);
    std::weak_ptr<int> weakFirst = firstCaller;
    // The block captures `firstCaller`, so `weakFirst` stays alive exactly as long as the menu
    // keeps this block.
    RLKDownMenuView::showMenuWithFrame({0, 100, 100, 75}, {"频道一", "频道二"},
                                       [this, firstCaller](long i, const std::string& t) {
                                           picks.push_back("first " + std::to_string(i) + " " + t);
                                       });
    firstCaller.reset();
    auto menu = RLKDownMenuView::showMenuWithFrame({0, 300, 100, 75}, {"频道三", "频道四"}, recorder("second"));
    runUntilIdle();
    // The second show drops the first block at once, not when the menu closes.
    EXPECT_TRUE(weakFirst.expired());  // replaced: the first caller's block is gone
    ASSERT_TRUE(widgettest::tapRow(appWindow(), *menu->tableView(), 0));
    EXPECT_EQ(picks, (std::vector<std::string>{"second 0 频道三"}));

    // A closed menu has dropped its block: nothing it captured stays alive.
    auto caller = std::make_shared<int>(2);
    std::weak_ptr<int> weakCaller = caller;
    RLKDownMenuView::showMenuWithFrame({0, 100, 100, 75}, {"x"}, [caller](long, const std::string&) {});
    caller.reset();
    // While the menu is shown, its block keeps the captured pointer alive; `hiddenMenu` frees it.
    EXPECT_FALSE(weakCaller.expired());
    RLKDownMenuView::hiddenMenu();
    EXPECT_TRUE(weakCaller.expired());
    EXPECT_FALSE(menu->clickBlock());
}

TEST_F(RLKDownMenuViewTest, ARowBlockMayShowTheMenuAgainWhichThenStaysWithItsNewBlock) {
    auto& log = widgettest::blockLog();
    log.clear();
    // Long titles: each lives in its own allocation, which a re-show frees.
    const std::vector<std::string> first = {"第一份菜单的第一行标题", "第一份菜单的第二行标题"};
    const std::vector<std::string> second = {"第二份菜单的第一行标题", "第二份菜单的第二行标题"};
    // After `token.reset()` the block holds the only copy of the token, so "first block released"
    // marks the moment the menu destroys the first block.
    auto token = widgettest::releaseToken("first block");
    auto menu = RLKDownMenuView::showMenuWithFrame(
        {0, 100, 200, 50}, first, [token, second](long index, const std::string& title) {
            const auto titles = second;  // read before the new block replaces this one
            widgettest::blockLog().push_back("first block " + std::to_string(index));
            RLKDownMenuView::showMenuWithFrame({0, 300, 200, 50}, titles, [](long i, const std::string& t) {
                widgettest::blockLog().push_back("second block " + std::to_string(i) + " " + t);
            });
            widgettest::blockLog().push_back("first block ends with " + title);
        });
    token.reset();
    runUntilIdle();
    ASSERT_TRUE(widgettest::tapRow(appWindow(), *menu->tableView(), 0));
    // The release comes after the block returns, and `title` still reads the first menu's text
    // even though the re-show replaced the titles.
    EXPECT_EQ(log, (std::vector<std::string>{"first block 0", "first block ends with " + first[0],
                                             "first block released"}));

    // The show made by the block stands: on screen, its titles, its block.
    runUntilIdle();
    EXPECT_EQ(menu->superview(), appWindow());
    EXPECT_EQ(menu->datas(), second);
    EXPECT_EQ(menu->tableView()->frame(), (Rect{0, 300, 200, 50}));
    ASSERT_TRUE(menu->clickBlock());
    ASSERT_TRUE(widgettest::tapRow(appWindow(), *menu->tableView(), 1));
    EXPECT_EQ(log.back(), "second block 1 " + second[1]);
    // The second block shows nothing new, so after it reports, the menu closes and clears its
    // block.
    EXPECT_EQ(menu->superview(), nullptr) << "a report that shows nothing closes the menu";
    EXPECT_FALSE(menu->clickBlock());
}
