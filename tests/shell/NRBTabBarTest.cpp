// The main tab bar's geometry, hit testing and the bar's observable values.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TabBarFixture.h"
#include "foundation/NamedException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Settings.h"
#include "shell/NRBPlusButton.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/NRBTabBar.h"
#include "shell/NRBTabBarControllerConfig.h"
#include "shell/ShadowView.h"
#include "shell/TabBarRegistry.h"
#include "support/ViewFinder.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/TabBarButton.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

namespace {

using qvtest::ViewFinder;
using shell::NRBTabBar;
using shell::NRBTabBarController;
using shell::TabBarRegistry;

// Adds helpers to set the screen size and to read the tab items' x positions.
class NRBTabBarTest : public tabbartest::TabBarTest {
protected:
    // Writes the size into Settings as whole-number strings, since the cast truncates 375.9 to
    // "375", and sizes the app window to match; the tests call it before showTabBar so the build
    // sees the new size.
    void useScreen(double width, double height) {
        auto& settings = foundation::Settings::shared();
        settings.set("screen.width", std::to_string(static_cast<int>(width)));
        settings.set("screen.height", std::to_string(static_cast<int>(height)));
        appWindow()->setFrame({0, 0, width, height});
    }
    // Reads the x of each tab button in the order of tabBarButtonArray, not in subview order.
    std::vector<double> itemXs() const {
        std::vector<double> xs;
        for (const auto& item : bar()->tabBarButtonArray()) xs.push_back(item->frame().minX());
        return xs;
    }
};

TEST_F(NRBTabBarTest, ItemsMakeRoomForTheCentreButtonAtEachScreenWidth) {
    struct Case {
        double width, height;
        double itemWidth;
        std::vector<double> itemXs;
        double buttonMinX;
        double backgroundX;
    };
    // With the 64-point button in the middle, (375 - 64) / 4 = 77.75; the items sit at 0 and
    // 77.75, the button at 155.5, then 155.5 + 64 = 219.5 and 297.25. At 414, (414 - 64) / 4 =
    // 87.5, and the background sits at (414 - 375) / 2 = 19.5.
    const std::vector<Case> cases = {
        {375, 667, 77.75, {0, 77.75, 219.5, 297.25}, 155.5, 0},
        {414, 736, 87.5, {0, 87.5, 239, 326.5}, 175, 19.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        useScreen(c.width, c.height);
        showTabBar();
        // The bar is 49 tall and sits at the bottom of the screen, for example at y 618 on a
        // 667-tall screen.
        ASSERT_EQ(bar()->frame(), (ui::Rect{0, c.height - 49, c.width, 49}));
        EXPECT_EQ(itemXs(), c.itemXs);
        for (const auto& item : bar()->tabBarButtonArray()) {
            EXPECT_EQ(item->frame().width(), c.itemWidth);
            EXPECT_EQ(item->frame().height(), 49);
        }
        // The bar's observable value and the shared registry both carry the same item width.
        EXPECT_EQ(bar()->tabBarItemWidth.get(), c.itemWidth);
        EXPECT_EQ(TabBarRegistry::shared().itemWidth(), c.itemWidth);

        // The button, 64 x 57, stands 8.9 points out of the bar, its centre 19.6 below the top.
        const ui::Rect button = plusButton()->frame();
        EXPECT_EQ(plusButton()->superview(), bar());
        EXPECT_EQ(button.minX(), c.buttonMinX);
        EXPECT_EQ(button.maxX(), c.buttonMinX + 64);
        // A 57-point button centred 19.6 below the top starts at 19.6 - 28.5 = -8.9.
        EXPECT_DOUBLE_EQ(plusButton()->center().y, 19.6);
        EXPECT_DOUBLE_EQ(button.minY(), -8.9);
        EXPECT_EQ(bar()->subviews().back(), plusButton()) << "the button is in front of the items";
        // Index 2 puts the button between the second and third items.
        EXPECT_EQ(TabBarRegistry::shared().plusButtonIndex(), 2u);

        // The background picture: 375 wide and centred, bottom on the bar's bottom.
        auto picture = ViewFinder::byAccessibilityId(bar(), "tabbarBackground");
        ASSERT_TRUE(picture);
        // Its bottom, -9 + 58 = 49, lines up with the bar's bottom edge.
        EXPECT_EQ(picture->frame(), (ui::Rect{c.backgroundX, -9, 375, 58}));
        EXPECT_EQ(bar()->subviews().at(1), picture) << "behind the items";
    }
}

TEST_F(NRBTabBarTest, EveryLayoutPassPlacesTheItemsForTheBarsWidthInDoubles) {
    showTabBar();
    ui::Rect frame = bar()->frame();
    // Only the width changes; the layout pass must recompute the 414 positions from the bar
    // itself.
    frame.size.width = 414;
    bar()->setFrame(frame);
    bar()->layoutIfNeeded();
    EXPECT_EQ(itemXs(), (std::vector<double>{0, 87.5, 239, 326.5}));
    EXPECT_EQ(plusButton()->frame().minX(), 175);

    // The hidden-title offset is kept as the double it is (the largest single-precision value).
    const auto& item = tabs()->viewControllers().front()->tabBarItem();
    // EXPECT_EQ compares the doubles exactly, so any rounding through another type would fail
    // here.
    EXPECT_EQ(item->titlePositionAdjustment().vertical, 3.4028234663852886e38);
    // Insets of 4.5 at the top and -4.5 at the bottom shift the image down without changing its
    // size.
    EXPECT_EQ(item->imageInsets(), (ui::EdgeInsets{4.5, 0, -4.5, 0}));
    EXPECT_EQ(tabs()->titlePositionAdjustment().vertical, 3.4028234663852886e38);
}

TEST_F(NRBTabBarTest, ItemViewsAreTakenLeftToRightWhateverTheirStackingOrder) {
    showTabBar();
    std::vector<std::shared_ptr<ui::View>> views(bar()->itemViews().begin(), bar()->itemViews().end());
    ASSERT_EQ(views.size(), 4u);
    // Moves item 0 to the front and item 3 to the back, reversing the stacking of the ends.
    bar()->bringSubviewToFront(views[0].get());
    bar()->sendSubviewToBack(views[3].get());
    bar()->setNeedsLayout();
    bar()->layoutIfNeeded();
    // The array still lists the views in the original left-to-right order, and the positions are
    // unchanged.
    EXPECT_EQ(bar()->tabBarButtonArray(), views);
    EXPECT_EQ(itemXs(), (std::vector<double>{0, 77.75, 219.5, 297.25}));
}

TEST_F(NRBTabBarTest, HitTesting) {
    enum class Hit { Button, Item0, Item1, Item2, Item3, Beneath };
    struct Case {
        std::string name;
        std::function<void(NRBTabBar&)> setUp;
        ui::Point onBar;  // y from the bar's top
        Hit expected;
    };
    // At 375, the button spans x 155.5 to 219.5 and rises to y -8.9; x 150 at y -5 misses it. The
    // points 38, 116, 258 and 336 fall inside the four items' spans, and the alpha cases put the
    // cut-off above 0.01 and at or below 0.02.
    const std::vector<Case> cases = {
        {"centre button above the bar", {}, {187.5, -5}, Hit::Button},
        {"centre button inside the bar", {}, {187.5, 30}, Hit::Button},
        {"beside the button above the bar", {}, {150, -5}, Hit::Beneath},
        {"far above the bar", {}, {40, -60}, Hit::Beneath},
        {"first item", {}, {38, 25}, Hit::Item0},
        {"second item", {}, {116, 25}, Hit::Item1},
        {"third item", {}, {258, 25}, Hit::Item2},
        {"fourth item", {}, {336, 25}, Hit::Item3},
        {"hidden bar", [](NRBTabBar& b) { b.setHidden(true); }, {38, 25}, Hit::Beneath},
        {"hidden bar, button", [](NRBTabBar& b) { b.setHidden(true); }, {187.5, -5}, Hit::Beneath},
        {"alpha 0.01", [](NRBTabBar& b) { b.setAlpha(0.01); }, {187.5, 30}, Hit::Beneath},
        {"alpha 0.005", [](NRBTabBar& b) { b.setAlpha(0.005); }, {38, 25}, Hit::Beneath},
        {"alpha 0.02", [](NRBTabBar& b) { b.setAlpha(0.02); }, {38, 25}, Hit::Item0},
        {"not interactive", [](NRBTabBar& b) { b.setUserInteractionEnabled(false); }, {187.5, -5}, Hit::Beneath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tab bar for each case, so a hidden or faded bar does not carry over.
        showTabBar();
        if (c.setUp) c.setUp(*bar());
        auto hit = appWindow()->hitTest(onBar(c.onBar.x, c.onBar.y));
        ASSERT_TRUE(hit);
        const auto& items = bar()->tabBarButtonArray();
        switch (c.expected) {
            case Hit::Button: EXPECT_EQ(hit, plusButton()); break;
            case Hit::Item0: EXPECT_EQ(hit, items.at(0)); break;
            case Hit::Item1: EXPECT_EQ(hit, items.at(1)); break;
            case Hit::Item2: EXPECT_EQ(hit, items.at(2)); break;
            case Hit::Item3: EXPECT_EQ(hit, items.at(3)); break;
            // The touch must pass through the bar to a view of the selected tab's navigation
            // controller.
            case Hit::Beneath:
                EXPECT_FALSE(hit->isDescendantOf(bar().get())) << hit->className();
                EXPECT_TRUE(hit->isDescendantOf(selectedNavigation()->view().get())) << hit->className();
                break;
        }
    }
}

TEST_F(NRBTabBarTest, ItemWidthObserversHearRealChangesOnlyAndNeverAfterTheirOwnerDied) {
    showTabBar();
    std::vector<double> heard;
    auto owner = std::make_shared<int>(0);
    // The observer is tied to the lifetime of `owner` and records only the new value of each
    // change.
    bar()->tabBarItemWidth.addObserver(owner, [&heard](double, double now) { heard.push_back(now); });
    int posted = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        NRBTabBar::kItemWidthDidChangeNotification, [&](const foundation::Notification& n) {
            // Counts only posts from this bar, ignoring any other bar that posts the same name.
            if (n.objectAs<NRBTabBar>() == bar()) ++posted;
        });

    auto relayout = [this](double width) {
        ui::Rect frame = bar()->frame();
        frame.size.width = width;
        bar()->setFrame(frame);
        bar()->setNeedsLayout();
        bar()->layoutIfNeeded();
    };
    // The bar is already 375 wide, so only the first 414 is a change, giving 87.5 once and one
    // post.
    relayout(375);  // the same width again: no change
    relayout(414);
    relayout(414);
    EXPECT_EQ(heard, (std::vector<double>{87.5}));
    EXPECT_EQ(posted, 1);

    // With its owner gone, the observer hears nothing of the change back to 77.75, while the
    // notification is still posted.
    owner.reset();
    relayout(375);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(posted, 2) << "the bar's own notification goes on";
}

TEST_F(NRBTabBarTest, TheImageOffsetMovesItemImagesOnlyWhenTheControllersInsetsAreZero) {
    // The app's controller has its own insets: the offset the bar finds changes nothing.
    showTabBar();
    // (49 - 25) * 0.25 = 6.
    EXPECT_EQ(bar()->swappableImageViewDefaultOffset(), (49 - 25) * 0.25) << "25-point tab icons";
    EXPECT_EQ(tabs()->viewControllers()[0]->tabBarItem()->imageInsets(), (ui::EdgeInsets{4.5, 0, -4.5, 0}));

    // A controller without insets moves the images by the offset and hides the titles.
    std::vector<std::shared_ptr<ui::ViewController>> screens = {ui::ViewController::make(), ui::ViewController::make()};
    // Each screen gets an attribute map holding only an image, and no insets are set.
    auto plain = NRBTabBarController::tabBarControllerWithViewControllers(
        screens, {{{NRBTabBarController::kItemImage, "Home"}}, {{NRBTabBarController::kItemImage, "Play"}}});
    appWindow()->setRootViewController(plain);
    settle();
    for (const auto& screen : screens) {
        // The offset of 6 becomes the top inset, with its negative at the bottom.
        EXPECT_EQ(screen->tabBarItem()->imageInsets(), (ui::EdgeInsets{6, 0, -6, 0}));
        EXPECT_EQ(screen->tabBarItem()->titlePositionAdjustment().vertical, NRBTabBarController::kHiddenTitleOffset);
    }
}

TEST_F(NRBTabBarTest, ConfigurationErrorsThrowWithTheirReasons) {
    // Returns "name: reason" for a NamedException and "nothing thrown" otherwise; exceptions of
    // any other type propagate out of the test.
    auto reasonOf = [](const std::function<void()>& fn) -> std::string {
        try {
            fn();
        } catch (const foundation::NamedException& e) {
            return e.name() + ": " + e.reason();
        }
        return "nothing thrown";
    };

    // More screens than attributes.
    EXPECT_EQ(reasonOf([] {
                  // Two screens with one attribute map throw while the controller is being made.
                  NRBTabBarController::tabBarControllerWithViewControllers(
                      {ui::ViewController::make(), ui::ViewController::make()}, {{}});
              }),
              "NRBTabBarController: The count of NRBTabBarControllers is not equal to the count of "
              "tabBarItemsAttributes.【Chinese】设置_tabBarItemsAttributes属性时，请确保元素个数与控制器的个数相同，"
              "并在方法`-setViewControllers:`之前设置");

    // Three tabs, and a centre button class without an index.
    auto odd = NRBTabBarController::tabBarControllerWithViewControllers(
        {ui::ViewController::make(), ui::ViewController::make(), ui::ViewController::make()}, {{}, {}, {}});
    // The odd-count check runs when the bar lays out, so the view is loaded first to create the
    // bar.
    odd->loadViewIfNeeded();
    EXPECT_EQ(reasonOf([&] { odd->tabBar()->layoutIfNeeded(); }),
              "NRBTabBarController: If the count of NRBTabbarControllers is odd,you must realizse "
              "`+indexOfPlusButtonInTabBar` in your custom plusButton class.【Chinese】如果NRBTabbarControllers的个数是"
              "奇数，你必须在你自定义的plusButton中实现`+indexOfPlusButtonInTabBar`，来指定plusButton的位置");

    // A centre screen without an index.
    shell::NRBPlusButtonSubclassing hooks = shell::NRBPlusButtonSubclass::subclassing();
    // The hooks add a centre screen but no index, so registering them throws.
    hooks.plusChildViewController = [] { return ui::ViewController::make(); };
    EXPECT_EQ(reasonOf([&] { shell::NRBPlusButton::registerSubclass(hooks); }),
              "NRBTabBarController: If you want to add PlusChildViewController, you must realizse "
              "`+indexOfPlusButtonInTabBar` in your custom plusButton class.【Chinese】如果你想使用"
              "PlusChildViewController样式，你必须同时在你自定义的plusButton中实现 `+indexOfPlusButtonInTabBar`，"
              "来指定plusButton的位置");
}

TEST_F(NRBTabBarTest, ACentreScreenBecomesATabOfItsOwnThatTheButtonSelects) {
    auto centre = ui::ViewController::make();
    shell::NRBPlusButtonSubclassing hooks = shell::NRBPlusButtonSubclass::subclassing();
    // Captures the one instance, so the test can find it among the tabs by identity.
    hooks.plusChildViewController = [centre] { return centre; };
    hooks.indexOfPlusButtonInTabBar = [] { return std::size_t{2}; };
    shell::NRBPlusButton::registerSubclass(hooks);
    EXPECT_TRUE(NRBTabBarController::havePlusButton());

    showTabBar();
    // The four screens plus the centre screen, which is inserted at index 2.
    ASSERT_EQ(tabs()->viewControllers().size(), 5u);
    EXPECT_EQ(tabs()->viewControllers()[2], centre);
    EXPECT_FALSE(centre->tabBarItem()->image()) << "the centre screen takes no attributes";
    EXPECT_TRUE(tabs()->viewControllers()[3]->tabBarItem()->image()) << "the third attributes go to the next tab";
    // The count is one more than the five controllers.
    EXPECT_EQ(NRBTabBarController::allItemsInTabBarCount(), 6u);
    EXPECT_EQ(bar()->tabBarButtonArray().size(), 4u) << "the centre tab's item view is left out";
    // 2 * 311 / 5 = 124.4.
    EXPECT_DOUBLE_EQ(plusButton()->frame().minX(), 2 * (375 - 64) / 5.0);

    tapCentreButton();
    EXPECT_EQ(tabs()->selectedIndex(), 2u);
    EXPECT_TRUE(plusButton()->isSelected());
    EXPECT_FALSE(menu()->isShow()) << "the button's own action was replaced";
}

TEST_F(NRBTabBarTest, ANonZeroTabBarHeightPlacesTheBarAtTheBottomOnEveryPass) {
    showTabBar();
    // A non-zero height must apply again on the next layout pass, giving y 667 - 60 = 607.
    tabs()->setTabBarHeight(60);
    tabs()->view()->layoutIfNeeded();
    EXPECT_EQ(bar()->frame(), (ui::Rect{0, 667 - 60, 375, 60}));
}

TEST_F(NRBTabBarTest, WithoutACentreButtonTheBarKeepsTheToolkitsLayout) {
    // Clearing the registrations removes the centre button class.
    shell::AppRegistration::resetAll();
    EXPECT_FALSE(NRBTabBarController::havePlusButton());
    std::vector<std::shared_ptr<ui::ViewController>> screens = {ui::ViewController::make(), ui::ViewController::make()};
    auto plain = NRBTabBarController::tabBarControllerWithViewControllers(screens, {{}, {}});
    appWindow()->setRootViewController(plain);
    settle();
    auto nrbBar = plain->nrbTabBar();
    ASSERT_TRUE(nrbBar);
    // Two items split 375 evenly, so the second one starts at 187.5.
    EXPECT_EQ(nrbBar->itemViews()[1]->frame().minX(), 187.5);
    // Without a button nothing overhangs the bar, so a point at y -5 in the bar's coordinates hits
    // nothing.
    EXPECT_FALSE(nrbBar->hitTest({100, -5})) << "nothing above the bar";
    EXPECT_EQ(nrbBar->hitTest({200, 10}), std::static_pointer_cast<ui::View>(nrbBar->itemViews()[1]));
    EXPECT_EQ(NRBTabBarController::allItemsInTabBarCount(), 2u);
}

}  // namespace
