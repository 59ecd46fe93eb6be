/*
 * Checks BaseNavigationViewController. Its bar button title look is set once. A push closes a
 * guard that drops further pushes until the pushed screen's did-show, and the guard reopens after
 * pops, refused pushes and off-screen pushes. Pushed screens hide the tab bar, and swipe-back asks
 * the top screen. The fixture's showContainer puts a container in the window and counts did-show
 * calls in shown; TransitionDriver::finishAll ends running transitions so that the state can be
 * read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/BaseNavigationViewController.h"
#include "shell/BaseViewController.h"
#include "support/ControllerTest.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "ui/Appearance.h"
#include "ui/Font.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

namespace {

using shell::BaseNavigationViewController;
using shell::BaseViewController;
using qvtest::TransitionDriver;

class BaseNavigationViewControllerTest : public ControllerTest {
protected:
    // A container with a base-screen root as the window's root, shown; did-show reports in `shown`.
    std::shared_ptr<BaseNavigationViewController> showContainer() {
        auto nav = BaseNavigationViewController::make(BaseViewController::make());
        watch(nav);
        appWindow()->setRootViewController(nav);
        // Finishing the first show and then zeroing shown leaves each test counting only the
        // did-shows it causes.
        TransitionDriver::finishAll();
        shown = 0;
        return nav;
    }
    void watch(const std::shared_ptr<BaseNavigationViewController>& nav) {
        // Counts each did-show report; the arguments are ignored.
        nav->setDidShowHandler([this](ui::NavigationController&, ui::ViewController&, bool) { ++shown; });
    }
    // The look the container is expected to set: a white title in the 17-point system font.
    static ui::TextAttributes barButtonTitle() {
        ui::TextAttributes expected;
        expected.color = ui::Color::white();
        expected.font = ui::Font::systemFont(17);
        return expected;
    }

    int shown = 0;
};

}  // namespace

// applyBarButtonAppearance sets entry 0 of the bar button title attributes.
TEST_F(BaseNavigationViewControllerTest, BarButtonTitleLookIsSetOncePerProcess) {
    BaseNavigationViewController::applyBarButtonAppearance();
    EXPECT_EQ(ui::Appearance::barButtonItem().titleTextAttributes.at(0), barButtonTitle());

    // Made again later, a container leaves the look as the application has it by then.
    BaseNavigationViewController::make();
    ui::Appearance::barButtonItem().titleTextAttributes[0].color = ui::Color::red();
    BaseNavigationViewController::make();
    EXPECT_EQ(ui::Appearance::barButtonItem().titleTextAttributes.at(0).color, ui::Color::red());
}

TEST_F(BaseNavigationViewControllerTest, SecondPushInTheSameTurnIsDroppedUntilThePushedScreenIsShown) {
    auto nav = showContainer();
    auto b = BaseViewController::make();
    auto c = BaseViewController::make();
    nav->pushViewController(b, true);
    nav->pushViewController(c, true);  // a double tap
    // The guard closes right after the first push, and the second push is dropped and logged.
    EXPECT_TRUE(nav->shouldIgnorePushingViewControllers());
    EXPECT_TRUE(logged("push ignored"));
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController(), b);
    // The dropped screen never joined the stack.
    EXPECT_EQ(c->parentViewController(), nullptr);
    // Our own did-show step still reports to the handler.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(nav->shouldIgnorePushingViewControllers());

    // Shown: the next push goes through; a pop reopens the guard too.
    nav->pushViewController(c, true);
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->topViewController(), c);
    nav->popViewController(true);
    TransitionDriver::finishAll();
    EXPECT_FALSE(nav->shouldIgnorePushingViewControllers());
    // Three did-shows: pushing b, pushing c, and the pop.
    EXPECT_EQ(shown, 3);
}

TEST_F(BaseNavigationViewControllerTest, TwoNonAnimatedPushesInOneTurnShowOnlyTheFirst) {
    auto nav = showContainer();
    auto b = BaseViewController::make();
    auto c = BaseViewController::make();
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);  // the same tap delivered twice, no animation
    EXPECT_TRUE(logged("push ignored"));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(c->parentViewController(), nullptr);
    // Without animation the stack already holds b, but did-show has not come yet, so the count is
    // still 0.
    EXPECT_EQ(shown, 0);

    // The toolkit reports did-show on the next turn; that opens the guard.
    runUntilIdle();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(nav->shouldIgnorePushingViewControllers());
    nav->pushViewController(c, false);
    runUntilIdle();
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->topViewController(), c);
}

TEST_F(BaseNavigationViewControllerTest, GuardNeverLocksTheContainerForGood) {
    struct Case {
        const char* name;
        bool inWindow;
        bool animated;
        // Does a second push in the same turn go through?
        bool secondAccepted;
    };
    // On screen, the second push in a turn is dropped; off screen, the guard never closes and both
    // pushes go in. In every case the guard is open once transitions end.
    const Case cases[] = {
        {"animated on screen", true, true, false},
        {"not animated on screen", true, false, false},
        {"animated off screen", false, true, true},
        {"not animated off screen", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<BaseNavigationViewController> nav;
        if (c.inWindow) {
            nav = showContainer();
        } else {
            nav = BaseNavigationViewController::make(BaseViewController::make());
        }
        nav->pushViewController(BaseViewController::make(), c.animated);
        // The guard closes after the first push only when the container is in the window.
        EXPECT_EQ(nav->shouldIgnorePushingViewControllers(), !c.secondAccepted);
        nav->pushViewController(BaseViewController::make(), c.animated);
        TransitionDriver::finishAll();
        EXPECT_EQ(nav->viewControllers().size(), c.secondAccepted ? 3u : 2u);
        EXPECT_FALSE(nav->shouldIgnorePushingViewControllers());
    }
}

TEST_F(BaseNavigationViewControllerTest, DoubleTapWhileAPopAnimatesShowsOnlyTheFirstScreen) {
    auto nav = showContainer();
    nav->pushViewController(BaseViewController::make(), true);
    TransitionDriver::finishAll();
    // No finishAll after the pop, so the taps below arrive while it is still animating.
    nav->popViewController(true);
    // The pop is still animating when the row is tapped twice.
    auto first = BaseViewController::make();
    nav->pushViewController(first, true);
    EXPECT_TRUE(nav->shouldIgnorePushingViewControllers());
    nav->pushViewController(BaseViewController::make(), true);
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The root plus the first tapped screen: the second tap was dropped.
    EXPECT_EQ(nav->topViewController(), first);
    EXPECT_FALSE(nav->shouldIgnorePushingViewControllers());
}

TEST_F(BaseNavigationViewControllerTest, RefusedPushDoesNotCloseTheGuard) {
    auto nav = showContainer();
    auto b = BaseViewController::make();
    nav->pushViewController(b, true);
    TransitionDriver::finishAll();
    // Already in the stack: the toolkit refuses it and no did-show will come.
    nav->pushViewController(b, true);
    // The guard stays open, so the next push lands and the stack reaches 3.
    EXPECT_FALSE(nav->shouldIgnorePushingViewControllers());
    nav->pushViewController(BaseViewController::make(), true);
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 3u);
}

TEST_F(BaseNavigationViewControllerTest, TabRootKeepsTheTabBarAndPushedScreensHideIt) {
    auto root = BaseViewController::make();
    auto nav = BaseNavigationViewController::make(root);
    auto tab = ui::TabBarController::make();
    tab->setViewControllers({nav, BaseViewController::make()});
    appWindow()->setRootViewController(tab);
    TransitionDriver::finishAll();
    // The tab's root keeps the tab bar, while the container marks each pushed screen to hide it.
    EXPECT_FALSE(root->hidesBottomBarWhenPushed());
    EXPECT_FALSE(tab->tabBar()->isHidden());

    auto pushed = BaseViewController::make();
    nav->pushViewController(pushed, true);
    EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
    // The bar is hidden as soon as the push starts, before its animation ends, and shown again
    // after the pop.
    EXPECT_TRUE(tab->tabBar()->isHidden());
    TransitionDriver::finishAll();
    nav->popViewController(true);
    TransitionDriver::finishAll();
    EXPECT_FALSE(tab->tabBar()->isHidden());
}

TEST_F(BaseNavigationViewControllerTest, SwipeBackFollowsTheTopScreen) {
    struct Case {
        const char* name;
        int screens;
        bool topIsBaseScreen;
        bool topAllows;
        bool begins;
    };
    // A single screen never starts swipe-back. A base screen on top decides with
    // navigationControllerShouldReceiveGestural, and a top screen of another kind allows it.
    const Case cases[] = {
        {"root only", 1, true, true, false},
        {"root only, other kind", 1, false, true, false},
        {"pushed base screen allowing", 2, true, true, true},
        {"pushed base screen refusing", 2, true, false, false},
        {"pushed screen of another kind", 2, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<ui::ViewController>> stack;
        for (int i = 0; i < c.screens; ++i) {
            // Only the last screen takes the case's kind and flag; lower ones are plain base
            // screens.
            const bool top = i + 1 == c.screens;
            if (top && !c.topIsBaseScreen) {
                stack.push_back(ui::ViewController::make());
                continue;
            }
            auto screen = BaseViewController::make();
            if (top) screen->navigationControllerShouldReceiveGestural = c.topAllows;
            stack.push_back(screen);
        }
        auto nav = BaseNavigationViewController::make();
        // The stack is set directly, with no window or transition, to query
        // gestureRecognizerShouldBegin on its own.
        nav->setViewControllers(stack);
        EXPECT_EQ(nav->gestureRecognizerShouldBegin(*nav->interactivePopGestureRecognizer()), c.begins);
    }
}

TEST_F(BaseNavigationViewControllerTest, EdgeSwipeOnScreenAsksTheTopScreen) {
    auto nav = showContainer();
    auto b = BaseViewController::make();
    b->navigationControllerShouldReceiveGestural = false;
    nav->pushViewController(b, false);
    TransitionDriver::finishAll();
    // A drag from near the left edge: while the top screen refuses, the stack stays at two, and
    // once it allows, the same drag pops it.
    qvtest::TouchDriver::drag(appWindow(), {5, 300}, {300, 300});
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    b->navigationControllerShouldReceiveGestural = true;
    qvtest::TouchDriver::drag(appWindow(), {5, 300}, {300, 300});
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
