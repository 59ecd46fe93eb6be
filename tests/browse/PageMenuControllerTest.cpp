// PageMenuController: the menu built from the data source, pages made on demand and kept, the
// preload distance, moving by title taps and swipes, reloads, and the settings' look.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browse/PageMenuController.h"
#include "shell/BaseViewController.h"
#include "support/ListDriver.h"
#include "support/ScreenTest.h"
#include "support/TouchDriver.h"
#include "ui/NavigationItem.h"

namespace {

using browse::PageMenuController;

// A data source of plain pages that records which pages it made.
class Pages : public browse::PageMenuDataSource {
public:
    // One title per page; the size of this vector is the page count the menu reads.
    std::vector<std::string> titles;
    // Each index passed to pageAtIndex, in call order, so a test can check that a page was asked
    // for only once.
    std::vector<long> made;

    long numberOfPagesInMenu() override { return static_cast<long>(titles.size()); }
    // Logs the index first, then makes a new base controller on every call and tags its view
    // "page<index>", so pages can be told apart.
    std::shared_ptr<ui::ViewController> pageAtIndex(long index) override {
        made.push_back(index);
        auto page = shell::BaseViewController::make();
        page->view()->setAccessibilityIdentifier("page" + std::to_string(index));
        return page;
    }
    std::string titleOfPageAtIndex(long index) override { return titles[static_cast<std::size_t>(index)]; }
};

class PageMenuControllerTest : public ScreenTest {
protected:
    // Replaces the data source with a new one on every call. The preload distance is set before
    // show, because the first layout already uses it: with preload 1, the opening state is pages
    // {0, 1}.
    std::shared_ptr<PageMenuController> showMenu(std::vector<std::string> titles, long preload) {
        pages = std::make_shared<Pages>();
        pages->titles = std::move(titles);
        auto menu = PageMenuController::make();
        menu->setDataSource(pages);
        menu->settings().preloadDistance = preload;
        return show(menu);
    }
    // The current title of each title button, in menu order, with "" for a button that has no
    // title.
    static std::vector<std::string> shownTitles(const PageMenuController& menu) {
        std::vector<std::string> out;
        for (const auto& button : menu.titleButtons()) out.push_back(button->currentTitle().value_or(""));
        return out;
    }

    std::shared_ptr<Pages> pages;
};

TEST_F(PageMenuControllerTest, ZeroPagesGiveAnEmptyMenuAndNoPage) {
    auto menu = showMenu({}, 1);
    EXPECT_TRUE(menu->titleButtons().empty());
    EXPECT_EQ(menu->currentIndex(), -1);
    EXPECT_TRUE(menu->loadedPageIndexes().empty());
    EXPECT_TRUE(menu->childViewControllers().empty());
    EXPECT_TRUE(menu->underline()->isHidden());
    // With no pages, asking for page 0 must leave the index at -1 rather than select a page that
    // is not there.
    menu->showPage(0);
    EXPECT_EQ(menu->currentIndex(), -1);
}

TEST_F(PageMenuControllerTest, PagesAreMadeOnDemandWithinThePreloadDistanceAndKept) {
    struct Step {
        const char* how;
        long target;
        std::vector<long> loaded;
    };
    // With preload 1, showing page 0 loads that page and its one neighbour, which gives {0, 1}.
    auto menu = showMenu({"一", "二", "三", "四", "五", "六"}, 1);
    EXPECT_EQ(shownTitles(*menu), (std::vector<std::string>{"一", "二", "三", "四", "五", "六"}));
    EXPECT_EQ(menu->currentIndex(), 0);
    EXPECT_EQ(menu->loadedPageIndexes(), (std::vector<long>{0, 1}));
    // Loaded indexes only grow and stay in ascending order. A tap to 3 adds 2, 3 and 4. A swipe
    // from 3 to 4 adds 5. A tap back to 0 adds nothing, because every page is already kept.
    const std::vector<Step> steps = {
        {"tap", 3, {0, 1, 2, 3, 4}},
        {"swipe", 4, {0, 1, 2, 3, 4, 5}},
        {"tap", 0, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.how) + " to " + std::to_string(step.target));
        // A tap jumps straight to the target title. A swipe moves the paging view one page forward
        // from the current page, so each swipe step's target must be current + 1.
        if (std::string(step.how) == "tap") {
            ASSERT_TRUE(qvtest::TouchDriver::tap(menu->titleButtons()[static_cast<std::size_t>(step.target)]));
        } else {
            ASSERT_TRUE(qvtest::ListDriver::page(menu->pagingView(), +1));
        }
        // Lets the page change finish before its index, selection and offset are read.
        settle();
        EXPECT_EQ(menu->currentIndex(), step.target);
        EXPECT_EQ(menu->loadedPageIndexes(), step.loaded);
        // Exactly one title button is selected, the one at the target index.
        for (std::size_t i = 0; i < menu->titleButtons().size(); ++i) {
            EXPECT_EQ(menu->titleButtons()[i]->isSelected(), static_cast<long>(i) == step.target);
        }
        // The paging offset is the page width times the index; on a 320-wide view, page 3 sits at
        // x = 960.
        EXPECT_DOUBLE_EQ(menu->pagingView()->contentOffset().x,
                         menu->pagingView()->bounds().size.width * static_cast<double>(step.target));
    }
    // Each page was asked for once: the container keeps what it made.
    EXPECT_EQ(pages->made, (std::vector<long>{0, 1, 2, 3, 4, 5}));
    // A kept page is a child of the menu and is placed side by side at index × width; page 4 sits
    // at 4 × width.
    auto shown = menu->pageAt(4);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->parentViewController(), menu);
    EXPECT_EQ(shown->view()->frame().origin.x, menu->pagingView()->bounds().size.width * 4);
}

TEST_F(PageMenuControllerTest, ReloadRebuildsTheMenuDropsThePagesAndShowsTheFirst) {
    // Preload 0 loads only the page shown, so the drop of page 2 on reload can be watched alone.
    auto menu = showMenu({"一", "二", "三"}, 0);
    ASSERT_TRUE(qvtest::TouchDriver::tap(menu->titleButtons()[2]));
    settle();
    // A weak reference, so that this test does not itself keep the old page alive.
    std::weak_ptr<ui::ViewController> old = menu->pageAt(2);
    ASSERT_FALSE(old.expired());

    pages->titles = {"甲", "乙"};
    // Cleared so that only the loads caused by the reload are recorded.
    pages->made.clear();
    menu->reloadData();
    // Lets any deferred teardown run before the old page's release is checked.
    runUntilIdle();
    EXPECT_TRUE(old.expired()) << "a dropped page is let go";
    EXPECT_EQ(shownTitles(*menu), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(menu->currentIndex(), 0);
    // After a reload the menu is back at page 0 with preload 0: one page made, loaded and held as
    // a child.
    EXPECT_EQ(menu->loadedPageIndexes(), std::vector<long>{0});
    EXPECT_EQ(pages->made, std::vector<long>{0});
    EXPECT_EQ(menu->childViewControllers().size(), 1u);

    // Reloading with no titles gives the same empty state as a menu that never had pages; it is
    // checked right after the call.
    pages->titles.clear();
    menu->reloadData();
    EXPECT_TRUE(menu->titleButtons().empty());
    EXPECT_TRUE(menu->loadedPageIndexes().empty());
    EXPECT_EQ(menu->currentIndex(), -1);
}

// All settings are written before show, so the first layout of the menu uses them.
TEST_F(PageMenuControllerTest, SettingsPlaceTheMenuInTheBarAndGiveItsLook) {
    pages = std::make_shared<Pages>();
    pages->titles = {"音乐", "户外"};
    auto menu = PageMenuController::make();
    menu->setDataSource(pages);
    auto& s = menu->settings();
    s.menuInNavigationBar = true;
    s.menuBackgroundColor = ui::Color::rgb(0.5, 0.2, 0.1);
    s.titleColor = ui::Color::white();
    s.selectedTitleColor = ui::Color::rgb(1, 1, 0);
    s.titleSize = 13;
    s.selectedTitleSize = 17;
    s.underlineHeight = 3;
    s.underlineColor = ui::Color::rgb(0, 1, 0);
    show(menu);

    // With menuInNavigationBar, the menu view becomes the navigation item's title view.
    EXPECT_EQ(menu->navigationItem()->titleView(), menu->menuView());
    EXPECT_EQ(menu->menuView()->backgroundColor(), s.menuBackgroundColor);
    const auto& selected = menu->titleButtons()[0];
    const auto& other = menu->titleButtons()[1];
    // Button 0 is selected at start, so it takes the selected colour and the 17-point font, while
    // button 1 keeps 13 points.
    EXPECT_EQ(selected->titleLabel()->textColor(), s.selectedTitleColor);
    EXPECT_EQ(other->titleLabel()->textColor(), s.titleColor);
    EXPECT_DOUBLE_EQ(selected->titleLabel()->font().pointSize(), 17);
    EXPECT_DOUBLE_EQ(other->titleLabel()->font().pointSize(), 13);
    // The underline spans the selected button's width. It is underlineHeight tall, and its bottom
    // edge is on the menu's lower edge at kMenuHeight.
    const ui::Rect line = menu->underline()->frame();
    EXPECT_EQ(menu->underline()->backgroundColor(), s.underlineColor);
    EXPECT_DOUBLE_EQ(line.size.height, 3);
    EXPECT_DOUBLE_EQ(line.origin.x, selected->frame().origin.x);
    EXPECT_DOUBLE_EQ(line.size.width, selected->frame().size.width);
    EXPECT_DOUBLE_EQ(line.origin.y + line.size.height, PageMenuController::kMenuHeight);
    // The paging area takes the whole view when the menu is in the bar.
    EXPECT_EQ(menu->pagingView()->frame(), menu->view()->bounds());
}

}  // namespace
