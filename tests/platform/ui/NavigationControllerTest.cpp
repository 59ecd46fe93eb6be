/*
 * Tests a navigation controller's stack and the lifecycle events that probes record as
 * "name.event". It covers when the did-show handler fires for animated and unanimated pushes and
 * pops, behaviour while off screen, release of popped screens, reading and setting the stack,
 * refusal of duplicate pushes, the interactive pop gesture, per-container bars seeded from
 * Appearance, and child frames. showNav builds a container rooted at probe "a", installs a
 * did-show handler, shows the container, finishes its transitions and clears the events so each
 * test sees only its own.
 */
#include <gtest/gtest.h>

#include "support/ControllerTest.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "ui/Appearance.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PanGestureRecognizer.h"

using namespace ui;
using qvtest::TransitionDriver;

namespace {
class NavigationControllerTest : public ControllerTest {
protected:
    // A navigation container with root "a" as the window's root, shown.
    std::shared_ptr<NavigationController> showNav() {
        root = probe("a");
        auto nav = NavigationController::make(root);
        // Records each shown screen's name, with "+" appended when the show was animated.
        nav->setDidShowHandler([this](NavigationController&, ViewController& vc, bool animated) {
            shown.push_back(static_cast<qvtest::ControllerProbe&>(vc).name() + (animated ? "+" : ""));
        });
        appWindow()->setRootViewController(nav);
        TransitionDriver::finishAll();
        events().clear();
        return nav;
    }
    std::shared_ptr<qvtest::ControllerProbe> root;
    std::vector<std::string> shown;
};
}  // namespace

TEST_F(NavigationControllerTest, AnimatedPushRunsLifecycleInOrderAndDidShowAfterTheTransition) {
    auto nav = showNav();
    auto b = probe("b");
    nav->pushViewController(b, true);
    // The stack changes at once; the pushed screen is top and visible before its view loads.
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_TRUE(b->wasTopWhenLoaded());
    // At push time only the load and the two "will" events have happened; the "did" events wait
    // for the transition.
    EXPECT_EQ(events(), (std::vector<std::string>{"b.load", "a.willDisappear", "b.willAppear"}));
    EXPECT_TRUE(shown.empty());
    // The transition takes 0.3: at 0.29 nothing is reported, and the remaining 0.01 completes it.
    advance(0.29);
    EXPECT_TRUE(shown.empty());
    advance(0.01);
    EXPECT_EQ(events(), (std::vector<std::string>{"b.load", "a.willDisappear", "b.willAppear", "a.didDisappear",
                                                  "b.didAppear"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"b+"}));
    EXPECT_EQ(b->navigationController(), nav);
    // Only the top screen's view is in the container.
    EXPECT_EQ(root->viewIfLoaded()->window(), nullptr);
    EXPECT_EQ(b->view()->window(), appWindow());
}

TEST_F(NavigationControllerTest, DidShowFollowsEveryCompletedPushAndPop) {
    auto nav = showNav();
    // Not animated: on the next turn.
    nav->pushViewController(probe("b"), false);
    EXPECT_TRUE(shown.empty());
    runUntilIdle();
    EXPECT_EQ(shown, (std::vector<std::string>{"b"}));
    // The animated push reports "c+" once finishAll completes the transition.
    nav->pushViewController(probe("c"), true);
    TransitionDriver::finishAll();
    nav->popViewController(false);
    runUntilIdle();
    nav->popToRootViewController(true);
    TransitionDriver::finishAll();
    // The unanimated pop reports "b" after the run loop turn, and popToRoot reports "a+" when its
    // animation is finished.
    EXPECT_EQ(shown, (std::vector<std::string>{"b", "c+", "b", "a+"}));
    // A pop with only the root left does nothing and shows nothing.
    EXPECT_EQ(nav->popViewController(true), nullptr);
    TransitionDriver::finishAll();
    EXPECT_EQ(shown.size(), 4u);
}

// The container is never put in a window here, so did-show fires at once, no view loads and no
// transition is queued.
TEST_F(NavigationControllerTest, OffScreenContainerReportsDidShowAtOnceAndLoadsNoView) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto a = probe("a");
    auto nav = NavigationController::make(a);
    std::vector<std::string> seen;
    nav->setDidShowHandler([&](NavigationController&, ViewController&, bool) { seen.push_back("shown"); });
    auto b = probe("b");
    nav->pushViewController(b, true);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(b->loadCount(), 0);
    EXPECT_EQ(a->loadCount(), 0);
    EXPECT_EQ(TransitionDriver::pending(), 0);
    // Shown later: only the top screen loads.
    appWindow()->setRootViewController(nav);
    EXPECT_EQ(b->loadCount(), 1);
    EXPECT_EQ(a->loadCount(), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"b.load", "b.willAppear", "b.didAppear"}));
}

TEST_F(NavigationControllerTest, PoppedScreenIsMovingFromParentAndReleasedAtTheEndOfTheTurn) {
    auto nav = showNav();
    std::weak_ptr<ViewController> weakB;
    {
        auto b = probe("b");
        weakB = b;
        nav->pushViewController(b, false);
        TransitionDriver::finishAll();
    }
    bool aliveInDidShow = false;
    nav->setDidShowHandler([&](NavigationController&, ViewController&, bool) { aliveInDidShow = !weakB.expired(); });
    events().clear();
    // The pop returns the removed screen and marks it as moving from its parent.
    auto popped = nav->popViewController(true);
    EXPECT_EQ(popped.get(), weakB.lock().get());
    EXPECT_TRUE(popped->isMovingFromParentViewController());
    popped.reset();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    TransitionDriver::finishAll();
    // didDisappear carries "(moving)" because b is leaving its parent.
    EXPECT_EQ(events(), (std::vector<std::string>{"b.willDisappear", "a.willAppear", "b.didDisappear(moving)",
                                                  "a.didAppear"}));
    // b is still alive when did-show runs and is gone after finishAll.
    EXPECT_TRUE(aliveInDidShow);
    EXPECT_TRUE(weakB.expired());
}

TEST_F(NavigationControllerTest, StackCanBeReadAndSetAndPoppedToAScreen) {
    auto nav = showNav();
    auto b = probe("b"), c = probe("c"), d = probe("d");
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);  // completes b's push first
    nav->pushViewController(d, false);
    TransitionDriver::finishAll();
    EXPECT_EQ(shown, (std::vector<std::string>{"b", "c", "d"}));
    // Removing the screen below the top: no transition, no did-show, the removed one goes.
    std::weak_ptr<ViewController> weakC = c;
    c.reset();
    // Dropping c from below the top leaves d on top, so no transition and no did-show occur, and c
    // is released.
    nav->setViewControllers({root, b, d});
    EXPECT_EQ(nav->topViewController(), d);
    TransitionDriver::finishAll();
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_TRUE(weakC.expired());
    // Pop to a given screen returns what was above it.
    auto popped = nav->popToViewController(root.get(), false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0], b);
    EXPECT_EQ(popped[1], d);
    TransitionDriver::finishAll();
    EXPECT_EQ(shown.back(), "a");
    EXPECT_EQ(b->parentViewController(), nullptr);
}

TEST_F(NavigationControllerTest, PushingAnInstanceAlreadyInAStackIsRefusedAndLogged) {
    auto nav = showNav();
    auto b = probe("b");
    nav->pushViewController(b, false);
    TransitionDriver::finishAll();
    // b is already on this stack, root is its base, and b cannot join the second container either.
    // Every one of these three pushes is refused.
    nav->pushViewController(b, false);
    nav->pushViewController(root, false);
    auto other = NavigationController::make();
    other->pushViewController(b, false);
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(other->viewControllers().empty());
    EXPECT_TRUE(logged("push refused"));
}

TEST_F(NavigationControllerTest, InteractivePopFollowsItsShouldBeginDelegate) {
    auto nav = showNav();
    auto& window = appWindow();
    // On the root screen the swipe never starts.
    qvtest::TouchDriver::drag(window, {5, 300}, {300, 300});
    TransitionDriver::finishAll();
    EXPECT_TRUE(shown.empty());

    nav->pushViewController(probe("b"), false);
    TransitionDriver::finishAll();
    bool allow = false;
    // The recognizer asks this closure before it begins. While it returns false, the edge swipe
    // leaves both screens in place.
    nav->interactivePopGestureRecognizer()->setShouldBegin([&](GestureRecognizer&) { return allow; });
    qvtest::TouchDriver::drag(window, {5, 300}, {300, 300});
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    allow = true;
    // Away from the edge nothing happens either.
    qvtest::TouchDriver::drag(window, {100, 300}, {370, 300});
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    qvtest::TouchDriver::drag(window, {5, 300}, {300, 300});
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The successful swipe pops b with animation, reported as "a+".
    EXPECT_EQ(shown, (std::vector<std::string>{"b", "a+"}));
}

TEST_F(NavigationControllerTest, EachContainerHasItsOwnBarStartingFromTheAppearance) {
    // Appearance values set before the containers are made become the starting look of each
    // container's bar.
    Appearance::navigationBar().tintColor = Color::white();
    Appearance::navigationBar().backgroundImage = Image::filled(Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0), {1, 1});
    Appearance::navigationBar().titleTextAttributes = TextAttributes{Font::systemFont(15), Color::white(), {}};
    auto nav = showNav();
    auto other = NavigationController::make();
    EXPECT_NE(nav->navigationBar(), other->navigationBar());
    EXPECT_EQ(nav->navigationBar()->tintColor(), Color::white());
    ASSERT_NE(nav->navigationBar()->backgroundImage(), nullptr);
    EXPECT_EQ(nav->navigationBar()->backgroundImage()->fillColor(), Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
    EXPECT_EQ(nav->navigationBar()->titleTextAttributes().color, Color::white());
    // Changing one bar leaves the other alone.
    nav->navigationBar()->setBarStyle(NavigationBar::BarStyle::Black);
    EXPECT_EQ(nav->preferredStatusBarStyle(), ViewController::StatusBarStyle::LightContent);
    EXPECT_EQ(other->preferredStatusBarStyle(), ViewController::StatusBarStyle::Default);
    // The bar shows the top screen's item, the one below as back item.
    root->setTitle("Home");
    auto b = probe("b");
    b->navigationItem()->setTitle("Detail");
    nav->pushViewController(b, false);
    // The push is not animated, so the bar shows the new title at once.
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "Detail");
    EXPECT_EQ(nav->navigationBar()->backItem(), root->navigationItem());
    // The bar sits below the 20-point status bar and is 44 tall.
    EXPECT_EQ(nav->navigationBar()->frame(), (Rect{0, 20, 375, 44}));
}

TEST_F(NavigationControllerTest, ChildFramesFollowTheBarAndExtendedEdges) {
    auto nav = showNav();
    EXPECT_EQ(root->view()->frame(), (Rect{0, 0, 375, 667}));  // extends under the bar by default
    auto b = probe("b");
    b->setEdgesForExtendedLayout(ViewController::EdgeNone);
    nav->pushViewController(b, false);
    TransitionDriver::finishAll();
    // With no extended edges, the view starts below the bar at 20 + 44 = 64 and is 667 - 64 = 603
    // tall.
    EXPECT_EQ(b->view()->frame(), (Rect{0, 64, 375, 603}));
    // Hiding the bar, even animated, moves the child to the full window frame at once; advance
    // lets the animation run out.
    nav->setNavigationBarHidden(true, true);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(nav->navigationBar()->isHidden());
    EXPECT_EQ(b->view()->frame(), (Rect{0, 0, 375, 667}));
    advance(0.3);
}
