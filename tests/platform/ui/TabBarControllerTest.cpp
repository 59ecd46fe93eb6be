/*
 * Tests a tab bar controller hosting a navigation controller and a probe controller. The fixture
 * records should-select and did-select calls in calls, with an allow flag that can refuse
 * selection. It then lays out the window and clears the probes' lifecycle events, so each test
 * starts from a shown first tab. The tests cover selection by tap and in code, bar placement and
 * hiding for pushed screens, item views found by their platform class names, appearance defaults,
 * a replacement bar subclass, and release of replaced tabs.
 */
#include <gtest/gtest.h>

#include "support/ControllerTest.h"
#include "support/ForcedLayout.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewFinder.h"
#include "ui/Appearance.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "ui/TabBarButton.h"
#include "ui/TabBarButtonLabel.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TabBarSwappableImageView.h"

using namespace ui;
using qvtest::TransitionDriver;
using qvtest::ViewFinder;

namespace {
class TabBarControllerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        tab = TabBarController::make();
        a = probe("a");
        b = probe("b");
        navA = NavigationController::make(a);
        tab->setViewControllers({navA, b});
        tab->setShouldSelectHandler([this](TabBarController&, ViewController& vc) {
            calls.push_back("should:" + name(vc));
            return allow;
        });
        tab->setDidSelectHandler([this](TabBarController&, ViewController& vc) { calls.push_back("did:" + name(vc)); });
        appWindow()->setRootViewController(tab);
        // Layout is forced, then the recorded events are cleared, so the tests see only events
        // caused by their own actions.
        qvtest::ForcedLayout::run(appWindow());
        events().clear();
    }
    // Names a navigation controller "nav"; every other controller is assumed to be a probe and
    // reports its probe name.
    static std::string name(ViewController& vc) {
        if (dynamic_cast<NavigationController*>(&vc) != nullptr) return "nav";
        return static_cast<qvtest::ControllerProbe&>(vc).name();
    }
    // Returns the on-screen button for item i, throwing if i is past the last item view.
    std::shared_ptr<TabBarButton> button(size_t i) { return tab->tabBar()->itemViews().at(i); }

    std::shared_ptr<TabBarController> tab;
    std::shared_ptr<qvtest::ControllerProbe> a, b;
    std::shared_ptr<NavigationController> navA;
    std::vector<std::string> calls;
    bool allow = true;
};
}  // namespace

TEST_F(TabBarControllerTest, TappingAnItemAsksThenSelectsAndReselectingStillCallsDidSelect) {
    EXPECT_EQ(tab->selectedIndex(), 0u);
    EXPECT_EQ(b->loadCount(), 0);  // a tab never shown loads nothing
    ASSERT_TRUE(qvtest::TouchDriver::tap(*button(1)));
    EXPECT_EQ(calls, (std::vector<std::string>{"should:b", "did:b"}));
    EXPECT_EQ(tab->selectedViewController(), b);
    // Tab b loads only on first selection. Its appearance calls interleave with a's disappearance:
    // both will-calls come before both did-calls.
    EXPECT_EQ(events(), (std::vector<std::string>{"a.willDisappear", "b.load", "b.willAppear", "a.didDisappear",
                                                  "b.didAppear"}));
    calls.clear();
    events().clear();
    ASSERT_TRUE(qvtest::TouchDriver::tap(*button(1)));
    // Reselecting the current tab still asks and reports, but causes no lifecycle events.
    EXPECT_EQ(calls, (std::vector<std::string>{"should:b", "did:b"}));
    EXPECT_TRUE(events().empty());
    // A refusal keeps the tab and calls no didSelect.
    calls.clear();
    allow = false;
    ASSERT_TRUE(qvtest::TouchDriver::tap(*button(0)));
    EXPECT_EQ(calls, (std::vector<std::string>{"should:nav"}));
    EXPECT_EQ(tab->selectedIndex(), 1u);
    // Selecting in code tells no delegate.
    calls.clear();
    tab->setSelectedIndex(0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tab->selectedViewController(), navA);
}

TEST_F(TabBarControllerTest, BarSitsAtTheBottomAboveTheSelectedChildAndHidesForPushedScreens) {
    const auto& bar = tab->tabBar();
    // A 49-point bar at the bottom of a 667-point screen starts at y 618.
    EXPECT_EQ(bar->frame(), (Rect{0, 667 - 49, 375, 49}));
    auto& subviews = tab->view()->subviews();
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[0], navA->view());
    // The selected child's view sits below the bar in subview order, so the bar draws on top.
    EXPECT_EQ(subviews[1], bar);
    EXPECT_EQ(navA->view()->frame(), (Rect{0, 0, 375, 667}));

    auto pushed = probe("p");
    pushed->setHidesBottomBarWhenPushed(true);
    navA->pushViewController(pushed, true);
    // The bar hides as soon as the push starts, and the pop shows it again before the transitions
    // are finished.
    EXPECT_TRUE(bar->isHidden());
    navA->popViewController(true);
    EXPECT_FALSE(bar->isHidden());
    TransitionDriver::finishAll();
    // A screen that keeps its bottom edge clear ends above the bar.
    auto kept = probe("k");
    kept->setEdgesForExtendedLayout(ViewController::EdgeNone);
    navA->pushViewController(kept, false);
    TransitionDriver::finishAll();
    // Its view starts at 64 and stops above the bar: 667 − 64 − 49 = 554 points tall.
    EXPECT_EQ(kept->view()->frame(), (Rect{0, 64, 375, 667 - 64 - 49}));
}

TEST_F(TabBarControllerTest, ItemViewsAnswerThePlatformClassNamesAndFollowTheItem) {
    auto item = navA->tabBarItem();
    item->setImage(Image::make("Home", {30, 30}));
    item->setSelectedImage(Image::make("Home-select", {30, 30}));
    item->setImageInsets({4.5, 0, -4.5, 0});
    item->setTitlePositionAdjustment({0, 3.4028234663852886e38});
    b->tabBarItem()->setTitle("Play");
    tab->setViewControllers({navA, b});
    qvtest::ForcedLayout::run(appWindow());
    auto buttons = ViewFinder::byClassName(tab->tabBar(), "UITabBarButton");
    ASSERT_EQ(buttons.size(), 2u);
    // Two items split the 375-point width evenly, 187.5 points each.
    EXPECT_EQ(buttons[0]->frame(), (Rect{0, 0, 187.5, 49}));
    EXPECT_EQ(buttons[1]->frame(), (Rect{187.5, 0, 187.5, 49}));
    // The first item has no title, so no label; its image is the selected one, 4.5 points lower.
    EXPECT_TRUE(ViewFinder::byClassName(buttons[0], "UITabBarButtonLabel").empty());
    auto images = ViewFinder::byClassName(buttons[0], "UITabBarSwappableImageView");
    ASSERT_EQ(images.size(), 1u);
    auto image = std::static_pointer_cast<TabBarSwappableImageView>(images[0]);
    EXPECT_EQ(image->image()->name(), "Home-select");
    // Centred horizontally at (187.5 − 30) / 2, vertically at (49 − 30) / 2 = 9.5, then moved down
    // by the 4.5 top inset.
    EXPECT_EQ(image->frame(), (Rect{(187.5 - 30) / 2, 9.5 + 4.5, 30, 30}));
    auto labels = ViewFinder::byClassName(buttons[1], "UITabBarButtonLabel");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->displayedText(), "Play");
    tab->setSelectedIndex(1);
    // Once tab 0 is no longer selected, its image view swaps back to the unselected image.
    EXPECT_EQ(image->image()->name(), "Home");
}

TEST_F(TabBarControllerTest, AppearanceHoldsForBarsBuiltLaterAndItsExtraViewGoesToIndexOneOnce) {
    // Appearance settings are global and apply to bars created afterwards, not to the fixture's
    // existing bar.
    Appearance::tabBar().backgroundColor = Color::white();
    Appearance::tabBarItem().titleTextAttributes[0] = TextAttributes{{}, Color::gray(), {}};
    Appearance::tabBarItem().titleTextAttributes[4] = TextAttributes{{}, Color::black(), {}};
    int built = 0;
    // The builder counts its calls, so the test can show the extra view is built once even when
    // appearance is applied again.
    Appearance::tabBar().backgroundView = [&](const TabBar&) {
        ++built;
        auto v = View::make({0, -9, 375, 58});
        v->setAccessibilityIdentifier("extra");
        return v;
    };
    auto later = TabBarController::make();
    auto x = probe("x"), y = probe("y");
    x->setTitle("X");
    y->setTitle("Y");
    later->setViewControllers({x, y});
    const auto& bar = later->tabBar();
    EXPECT_EQ(bar->backgroundColor(), Color::white());
    ASSERT_GE(bar->subviews().size(), 2u);
    EXPECT_EQ(bar->subviews()[1]->accessibilityIdentifier(), "extra");
    // Reapplying must not rebuild or duplicate the extra view; it stays a single direct subview of
    // the bar.
    bar->applyAppearance();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(ViewFinder::byAccessibilityId(bar, "extra")->superview(), bar);
    auto label = [&](size_t i) {
        return std::static_pointer_cast<TabBarButtonLabel>(bar->itemViews()[i]->titleLabel());
    };
    // The selected first item's label and the second item's label take the two different title
    // colors set above.
    EXPECT_EQ(label(0)->textColor(), Color::black());
    EXPECT_EQ(label(1)->textColor(), Color::gray());
    // The bar that existed before keeps its look.
    EXPECT_NE(tab->tabBar()->backgroundColor(), Color::white());
}

namespace {
// A bar subclass that re-spaces the item views after the base layout.
class WideGapBar : public TabBar {
public:
    // Runs the base layout first and saves its frames, then gives each item (width − 64) / count
    // with the later item shifted right by w + 64. For 375 points and two items: w = 155.5, second
    // item at x 219.5.
    void layoutSubviews() override {
        TabBar::layoutSubviews();
        baseFrames.clear();
        for (auto& b : itemViews()) baseFrames.push_back(b->frame());
        for (size_t i = 0; i < itemViews().size(); ++i) {
            const double w = (bounds().width() - 64) / static_cast<double>(itemViews().size());
            Rect f = itemViews()[i]->frame();
            itemViews()[i]->setFrame({i < 1 ? 0 : w + 64, f.origin.y, w, f.size.height});
        }
    }
    std::vector<Rect> baseFrames;
};
}  // namespace

TEST_F(TabBarControllerTest, ReplacedBarKeepsItemsSelectionAndTapsAndSubclassReSpacesAfterTheBase) {
    auto bar = foundation::Object::create<WideGapBar>();
    // The replacement bar takes over the controller's items and is placed in the controller's
    // view.
    tab->setTabBar(bar);
    EXPECT_EQ(tab->tabBar(), bar);
    EXPECT_EQ(bar->superview(), tab->view());
    EXPECT_EQ(bar->items().size(), 2u);
    qvtest::ForcedLayout::run(appWindow());
    ASSERT_EQ(bar->baseFrames.size(), 2u);
    // The base layout alone would give the second item the evenly split frame, before the subclass
    // moved it.
    EXPECT_EQ(bar->baseFrames[1], (Rect{187.5, 0, 187.5, 49}));
    EXPECT_EQ(bar->itemViews()[1]->frame(), (Rect{155.5 + 64, 0, 155.5, 49}));
    // A tap on the moved item view still goes through the should/did handlers and selects tab b.
    ASSERT_TRUE(qvtest::TouchDriver::tap(*bar->itemViews()[1]));
    EXPECT_EQ(tab->selectedViewController(), b);
    EXPECT_EQ(calls, (std::vector<std::string>{"should:b", "did:b"}));
}

TEST_F(TabBarControllerTest, ReplacingTheTabsReleasesTheOldOnes) {
    // Weak references let the test see whether the controller still keeps the old tabs alive once
    // the test's own references are dropped.
    std::weak_ptr<ViewController> weakA = a, weakNav = navA;
    a.reset();
    navA.reset();
    auto c = probe("c");
    tab->setViewControllers({c});
    // Only a's events appear because the navigation controller itself is not a probe; c loads and
    // appears in the same call.
    EXPECT_EQ(events(), (std::vector<std::string>{"a.willDisappear", "a.didDisappear", "c.load", "c.willAppear",
                                                  "c.didAppear"}));
    // The old controllers are expired only after the run loop drains, so the test runs it before
    // checking.
    runUntilIdle();
    EXPECT_TRUE(weakA.expired());
    EXPECT_TRUE(weakNav.expired());
    EXPECT_EQ(tab->selectedViewController(), c);
}
