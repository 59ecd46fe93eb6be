// Which tab bar controller a screen or view belongs to, the tab helpers built on it, and the
// plain navigation container that hides the bar for pushed screens.
#include <gtest/gtest.h>

#include <memory>

#include "TabBarFixture.h"
#include "shell/MissingScreen.h"
#include "shell/NRBBaseNavigationController.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/NRBTabBarControllerExtention.h"
#include "shell/ScreenRegistry.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using shell::NRBTabBarControllerExtention;
using shell::ScreenRegistry;

// Adds nothing to the tab bar fixture; each test builds the tabs it needs.
class NRBTabBarControllerExtentionTest : public tabbartest::TabBarTest {};

TEST_F(NRBTabBarControllerExtentionTest, ScreensFindTheirControllerAttachedThroughTheirParentsOrAtTheWindowRoot) {
    showTabBar();
    // Tab 1 is a navigation controller whose root is the ChannelLive screen.
    auto tab = tabs()->viewControllers()[1];
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tab);
    auto pushed = shell::MissingScreen::make("Pushed");
    nav->pushViewController(pushed, false);
    // Lets the push finish so the pushed screen has its parent before the lookups.
    settle();
    // The lookup tries the object's own attachment first, then its parent chain, then the window's
    // root controller.
    EXPECT_EQ(NRBTabBarControllerExtention::nrb_tabBarController(*tab), tabs()) << "attached";
    EXPECT_EQ(NRBTabBarControllerExtention::nrb_tabBarController(*pushed), tabs()) << "through its parent";
    EXPECT_EQ(NRBTabBarControllerExtention::nrb_tabBarController(*plusButton()), tabs()) << "a view: the window root";
    // A controller that was never added to the hierarchy still resolves to the window root's tab
    // bar.
    auto loose = ui::ViewController::make();
    EXPECT_EQ(NRBTabBarControllerExtention::nrb_tabBarController(*loose), tabs()) << "the window root";

    // A view attached to another controller answers it while that controller lives.
    auto view = ui::View::make();
    // The only strong reference to this controller is `other`, so resetting it shows that the
    // view's attachment does not keep the controller alive.
    auto other = shell::NRBTabBarController::make();
    NRBTabBarControllerExtention::nrb_setTabBarController(*view, other);
    EXPECT_EQ(NRBTabBarControllerExtention::nrb_tabBarController(*view), other);
    other.reset();
    EXPECT_EQ(NRBTabBarControllerExtention::nrb_tabBarController(*view), tabs());

    // Tab 1's attachment is cleared first; once the root is plain, `loose`, which has no parent,
    // has nothing left to find and gets null.
    NRBTabBarControllerExtention::nrb_setTabBarController(*tab, nullptr);
    showPlainRoot();
    EXPECT_FALSE(NRBTabBarControllerExtention::nrb_tabBarController(*loose)) << "no tab bar at the root";
}

TEST_F(NRBTabBarControllerExtentionTest, AnOldTabScreenOutlivingItsControllerNeverReachesIt) {
    showTabBar();
    // A pending reply keeps an old tab's screen alive past a new root.
    auto oldTab = tabs()->viewControllers()[0];
    // Weak, so the test itself does not keep the old controller alive.
    std::weak_ptr<shell::NRBTabBarController> oldTabs = tabs();
    auto newTabs = showTabBar();
    EXPECT_TRUE(oldTabs.expired()) << "the attachment does not keep the old controller";
    // With its controller gone, the stale screen falls back to the window root, which is now the
    // new controller.
    EXPECT_EQ(NRBTabBarControllerExtention::nrb_tabBarController(*oldTab), newTabs);
    // A new screen at a freed screen's address finds no stale attachment.
    oldTab.reset();
    // Built after the old screen is released; its lookup must give the window root and not an
    // attachment left over from the freed screen.
    auto fresh = ui::ViewController::make();
    EXPECT_EQ(NRBTabBarControllerExtention::nrb_tabBarController(*fresh), newTabs);
}

TEST_F(NRBTabBarControllerExtentionTest, PopAndSelectReturnsTheChosenTabsRoot) {
    showTabBar();
    auto first = std::dynamic_pointer_cast<ui::NavigationController>(tabs()->viewControllers()[0]);
    auto pushed = shell::MissingScreen::make("Pushed");
    first->pushViewController(pushed, false);
    settle();

    // Pops the stack of the screen's own tab, here tab 0, to its root, selects tab 2 and returns
    // tab 2's root screen.
    auto root = NRBTabBarControllerExtention::nrb_popSelectTabBarChildViewControllerAtIndex(*pushed, 2);
    settle();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isKindOfClassNamed(ScreenRegistry::kDiscovery));
    EXPECT_EQ(tabs()->selectedIndex(), 2u);
    EXPECT_EQ(first->viewControllers().size(), 1u) << "the stack went back to its root";

    // Captured by reference because the completion runs only after the helper returns, which is
    // why runUntilIdle is needed below.
    std::shared_ptr<ui::ViewController> handed;
    NRBTabBarControllerExtention::nrb_popSelectTabBarChildViewControllerForClassType(
        *root, ScreenRegistry::kChannelLive, [&handed](std::shared_ptr<ui::ViewController> r) { handed = r; });
    EXPECT_FALSE(handed) << "on a later turn";
    runUntilIdle();
    ASSERT_TRUE(handed);
    EXPECT_TRUE(handed->isKindOfClassNamed(ScreenRegistry::kChannelLive));
    EXPECT_EQ(tabs()->selectedIndex(), 1u);
    // An unknown class name gives a falsy result and leaves the selection on tab 1.
    EXPECT_FALSE(NRBTabBarControllerExtention::nrb_popSelectTabBarChildViewControllerForClassType(*root, "Nowhere"));
    // Index 9 is past the four tabs, so the result is falsy and nothing is selected.
    EXPECT_FALSE(NRBTabBarControllerExtention::nrb_popSelectTabBarChildViewControllerAtIndex(*root, 9));
    EXPECT_EQ(tabs()->selectedIndex(), 1u);
}

TEST_F(NRBTabBarControllerExtentionTest, ThePlainContainerHidesTheBarForPushedScreensOnly) {
    // No window or tab bar is needed; the container alone sets the flag.
    auto root = ui::ViewController::make();
    auto nav = shell::NRBBaseNavigationController::make(root);
    auto pushed = ui::ViewController::make();
    nav->pushViewController(pushed, false);
    // Only the pushed screen gets the flag; the root the container was made with keeps false.
    EXPECT_FALSE(root->hidesBottomBarWhenPushed());
    EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
}

}  // namespace
