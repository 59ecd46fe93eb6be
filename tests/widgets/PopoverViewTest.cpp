/*
 * Checks a popover menu shown under an anchor view. The box sits 10 below the anchor, is kept 5
 * from the screen edges and is capped at the screen width less 30; its arrow sits under the
 * anchor's middle, and each title gets a 38-high row. A row tap reaches the block only after the
 * close delay, and an outside tap on the background catcher closes the menu without a report. A
 * block that shows the menu again with a new block still runs to its end. Each test shows a new
 * root screen and drives time through the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "support/ControllerTest.h"
#include "support/TouchDriver.h"
#include "ui/TextMeasurer.h"
#include "widgets/PopoverView.h"

using namespace ui;
using qvtest::TouchDriver;
using widgets::PopoverView;

namespace {

class PopoverViewTest : public ControllerTest {
protected:
    std::shared_ptr<View> anchorAt(const Rect& frame) {
        auto root = showRoot("root");
        auto anchor = View::make(frame);
        root->view()->addSubview(anchor);
        return anchor;
    }
    std::vector<long> chosen;
};

}  // namespace

TEST_F(PopoverViewTest, TheBoxStaysFiveFromTheScreenEdgesWithTheArrowUnderTheViewsMiddle) {
    struct Case {
        const char* name;
        Rect anchor;
        std::vector<std::string> titles;
        double x;
        double width;
    };
    // The expected box width is the measured width of the three-character title at the 14 point
    // system font, plus 80.
    const double twoTitles = TextMeasurer::width("直播间", Font::systemFont(14)) + 80;
    const std::string wide(60, 'W');
    // On a 375-wide screen the first anchor's middle is 180, so the box is centred there. The left
    // anchor's middle, 20, would push the box past the margin, so the box starts at 5. The right
    // anchor puts the box's right edge at 370. The 60 W's exceed the cap, so the width is 345 and
    // x is 180 - 172.5 = 7.5.
    const std::vector<Case> cases = {
        {"centred under the view", {150, 100, 60, 30}, {"主播", "直播间"}, 180 - twoTitles / 2, twoTitles},
        {"at the left edge", {0, 100, 40, 30}, {"主播", "直播间"}, 5, twoTitles},
        {"at the right edge", {340, 100, 35, 30}, {"主播", "直播间"}, 375 - 5 - twoTitles, twoTitles},
        {"titles wider than the screen", {150, 100, 60, 30}, {wide}, 180 - 345 / 2.0, 375 - 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto anchor = anchorAt(c.anchor);
        auto menu = PopoverView::make();
        menu->setMenuTitles(c.titles);
        menu->showFromView(anchor, nullptr);
        runUntilIdle();
        // The table starts 8 down in the box, and the box is 8 taller than its rows.
        const double rows = 38 * static_cast<double>(c.titles.size());
        EXPECT_EQ(menu->frame(), (Rect{c.x, c.anchor.maxY() + 10, c.width, rows + 8}));
        EXPECT_EQ(menu->tableView()->frame(), (Rect{0, 8, c.width, rows}));
        EXPECT_DOUBLE_EQ(menu->arrowView()->frame().origin.x, c.anchor.midX() - c.x - 7);
        EXPECT_EQ(menu->arrowView()->frame().size, (Size{15, 9}));
        EXPECT_EQ(menu->superview(), appWindow());
        EXPECT_EQ(menu->tableView()->layer()->borderWidth(), 1);
        // The menu is hidden and the clock moved 0.3 s, so this menu is gone before the next case
        // shows another.
        menu->hide();
        advance(0.3);
    }
}

TEST_F(PopoverViewTest, ARowBlockThatShowsTheMenuAgainWithANewBlockRunsToItsEnd) {
    widgettest::blockLog().clear();
    auto anchor = anchorAt({150, 100, 60, 30});
    auto menu = PopoverView::make();
    menu->setMenuTitles({"主播", "直播间"});
    // The block captures the menu weakly, so it holds no strong reference to it.
    std::weak_ptr<PopoverView> weak = menu;
    menu->showFromView(anchor, widgettest::reshowingRowBlock("first", [weak, anchor](widgettest::RowBlock next) {
                           if (auto shown = weak.lock()) shown->showFromView(anchor, std::move(next));
                       }));
    runUntilIdle();
    ASSERT_TRUE(widgettest::tapRow(appWindow(), *menu->tableView(), 0));
    advance(0.25);
    // The first block hears row 0, runs to its end and is then released, even though it replaced
    // itself with a new block while running.
    EXPECT_EQ(widgettest::blockLog(), (std::vector<std::string>{"first 0", "first ends", "first released"}));
}

TEST_F(PopoverViewTest, OutsideTapsCloseSilentlyAndRowTapsReport) {
    auto anchor = anchorAt({150, 100, 60, 30});
    auto menu = PopoverView::make();
    menu->setMenuTitles({"主播", "直播间"});
    menu->showFromView(anchor, [this](long i) { chosen.push_back(i); });
    runUntilIdle();
    EXPECT_DOUBLE_EQ(menu->alpha(), 1);
    ASSERT_TRUE(menu->backgroundView());
    TouchDriver::tapAt(appWindow(), {20, 600});
    advance(0.25);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(menu->superview(), nullptr);
    EXPECT_EQ(menu->backgroundView(), nullptr);

    // Shown again: a new catcher, and the stored block hears the row.
    menu->showFromView(anchor, nullptr);
    runUntilIdle();
    ASSERT_TRUE(widgettest::tapRow(appWindow(), *menu->tableView(), 1));
    // The row is reported only after the close delay, not during the tap.
    EXPECT_TRUE(chosen.empty());
    advance(0.25);
    EXPECT_EQ(chosen, (std::vector<long>{1}));
    EXPECT_EQ(menu->superview(), nullptr);
    EXPECT_EQ(appWindow()->subviews().size(), 1u);  // only the root screen is left
}
