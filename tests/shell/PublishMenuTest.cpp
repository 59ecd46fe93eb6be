// The centre publish button and its menu: opening and closing, where the pictures sit, and
// what a signed-in user's tap on a picture opens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TabBarFixture.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/NRBTabBar.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShadowView.h"
#include "support/TouchDriver.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace {

using shell::ScreenRegistry;
using shell::ShadowView;

// Fixture on TabBarTest. It adds one check that the publish menu is open on a given tab.
class PublishMenuTest : public tabbartest::TabBarTest {
protected:
    // The menu is open on a tab when it is showing, its superview is that tab's already-loaded
    // view, and it is the frontmost subview there. viewIfLoaded keeps the check from loading a
    // view.
    bool menuOpenOn(const ui::NavigationController& tab) const {
        return menu()->isShow() && menu()->superview() == tab.viewIfLoaded() &&
               tab.viewIfLoaded()->subviews().back() == menu();
    }
};

// Each step acts, then checks the selected index and whether the menu is open. Open means attached
// frontmost to the selected tab's navigation view with that view as backgroundView; closed means
// detached. The middle picture never appears, nothing is presented, and no step makes a menu
// screen.
TEST_F(PublishMenuTest, OpensAndClosesAsAStateTable) {
    struct Step {
        std::string name;
        std::function<void()> act;
        bool openAfter;
        std::size_t selectedAfter;
    };
    // A tap at (187.5, 512), where the middle picture would sit, closes the menu like any dimmed
    // area because that picture is never shown. A fresh tab bar as root starts closed on tab 0,
    // and its first tap opens the menu.
    const std::vector<Step> steps = {
        {"tap the centre button", [this] { tapCentreButton(); }, true, 0},
        {"tap it again", [this] { tapCentreButton(); }, false, 0},
        {"open again", [this] { tapCentreButton(); }, true, 0},
        {"tap the dimmed area", [this] { tapAt({100, 200}); }, false, 0},
        {"open", [this] { tapCentreButton(); }, true, 0},
        {"tap the top-left corner", [this] { tapAt({20, 20}); }, false, 0},
        {"open", [this] { tapCentreButton(); }, true, 0},
        {"tap where the middle picture would be", [this] { tapAt({187.5, 512}); }, false, 0},
        {"open", [this] { tapCentreButton(); }, true, 0},
        {"select the second tab", [this] { tapItem(1); }, false, 1},
        {"open on the second tab", [this] { tapCentreButton(); }, true, 1},
        {"select it again", [this] { tapItem(1); }, false, 1},
        {"open", [this] { tapCentreButton(); }, true, 1},
        {"a new tab bar as root", [this] { showTabBar(); }, false, 0},
        {"the next tap opens", [this] { tapCentreButton(); }, true, 0},
    };
    showTabBar();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(tabs()->selectedIndex(), step.selectedAfter);
        EXPECT_EQ(menu()->isShow(), step.openAfter);
        if (step.openAfter) {
            EXPECT_TRUE(menuOpenOn(*selectedNavigation()));
            EXPECT_EQ(menu()->backgroundView(), selectedNavigation()->view());
        } else {
            EXPECT_FALSE(menu()->superview());
        }
        EXPECT_FALSE(menu()->centerImage()->superview()) << "the middle picture is never shown";
        EXPECT_FALSE(tabs()->presentedViewController());
    }
    EXPECT_EQ(menuScreensMade(), 0u) << "no way of closing runs an action";
}

// The overlay covers the whole 375 by 667 screen in half-transparent black. The left and right
// pictures are mirror images about x 187.5: 187.5 − 59.85 = 127.65 and 187.5 + 59.85 = 247.35,
// both at y 502.55.
TEST_F(PublishMenuTest, TheOverlayDimsTheScreenAndItsPicturesSitOnTheArc) {
    showTabBar();
    tapCentreButton();
    EXPECT_EQ(menu()->frame(), (ui::Rect{0, 0, 375, 667}));
    EXPECT_EQ(menu()->backgroundColor(), ui::Color::rgb(0, 0, 0, 0.5));
    const ui::Point left = menu()->leftImage()->center();
    const ui::Point right = menu()->rightImage()->center();
    EXPECT_NEAR(left.x, 127.65, 0.005);
    EXPECT_NEAR(left.y, 502.55, 0.005);
    EXPECT_NEAR(right.x, 247.35, 0.005);
    EXPECT_NEAR(right.y, 502.55, 0.005);
    EXPECT_EQ(menu()->leftImage()->frame().size, (ui::Size{40, 40}));
    // The side pictures carry tags 1 and 3. The other-tags test shows the centre tag and an
    // unknown tag open nothing.
    EXPECT_EQ(menu()->leftImage()->tag(), 1);
    EXPECT_EQ(menu()->rightImage()->tag(), 3);
    const ui::Rect middle = menu()->centerImage()->frame();
    EXPECT_NEAR(middle.minX(), 172.5, 0.001);
    EXPECT_NEAR(middle.minY(), 492, 0.001);

    // The bar stays above the overlay: its items and the centre button keep their touches.
    EXPECT_EQ(appWindow()->hitTest(onBar(187.5, -5)), plusButton());
    EXPECT_EQ(appWindow()->hitTest(onBar(38, 25)), bar()->tabBarButtonArray()[0]);
    EXPECT_EQ(appWindow()->hitTest({100, 30}), menu()) << "the navigation bar is dimmed";
}

// Signed in, the left picture on tab 0 pushes the live-hosting screen and the right picture on tab
// 2 pushes the task editor. Either push lands on the selected tab's own navigation, two
// controllers deep, with the bar hidden and the menu closed.
TEST_F(PublishMenuTest, ASignedInUsersPicturesPushOnTheSelectedTabWithTheBarHidden) {
    struct Case {
        std::string picture;
        std::size_t tab;
        const char* pushed;
    };
    const std::vector<Case> cases = {{"left", 0, ScreenRegistry::kHostLive}, {"right", 2, ScreenRegistry::kEditTask}};
    signIn("7");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        showTabBar();
        tapItem(c.tab);
        tapCentreButton();
        tapCentreOf(c.picture == "left" ? menu()->leftImage() : menu()->rightImage());
        auto nav = selectedNavigation();
        ASSERT_EQ(nav->viewControllers().size(), 2u);
        EXPECT_TRUE(nav->topViewController()->isKindOfClassNamed(c.pushed));
        EXPECT_EQ(nav, tabs()->viewControllers()[c.tab]);
        EXPECT_TRUE(bar()->isHidden());
        EXPECT_FALSE(menu()->isShow());
    }
}

// Two separate routes to a double push are covered. Real touches: the first tap removes the
// overlay, so the second finds no picture. Direct calls to the button's handler: the navigation
// container's push guard drops the second push in the same turn.
TEST_F(PublishMenuTest, ADoubleTapPushesOnce) {
    signIn("7");
    showTabBar();
    auto nav = selectedNavigation();

    // Two taps on the picture before anything settles: the overlay has gone after the first.
    tapCentreButton();
    const auto picture = menu()->leftImage()->convertPoint(menu()->leftImage()->bounds().center(), nullptr);
    qvtest::TouchDriver::tapAt(appWindow(), picture);
    qvtest::TouchDriver::tapAt(appWindow(), picture);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // The menu's answer twice in one turn: the container's push guard drops the second push.
    nav->popViewController(false);
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    plusButton()->shadowViewImageTap(*menu(), ShadowView::kLeftTag);
    plusButton()->shadowViewImageTap(*menu(), ShadowView::kLeftTag);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// With the centre tag, or a tag the menu does not use, the handler pushes nothing and makes no
// menu screen.
TEST_F(PublishMenuTest, OtherTagsOpenNothing) {
    signIn("7");
    showTabBar();
    plusButton()->shadowViewImageTap(*menu(), ShadowView::kCenterTag);
    plusButton()->shadowViewImageTap(*menu(), 9);
    settle();
    EXPECT_EQ(selectedNavigation()->viewControllers().size(), 1u);
    EXPECT_EQ(menuScreensMade(), 0u);
}

// The centre button is 64 by 57 with the "task-select" image and no highlight dimming. Showing a
// second tab bar returns the same button object.
TEST_F(PublishMenuTest, TheButtonIsMadeOnceAndLooksAsTheAppWantsIt) {
    showTabBar();
    auto button = plusButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().size, (ui::Size{64, 57}));
    ASSERT_TRUE(button->currentImage());
    EXPECT_EQ(button->currentImage()->name(), "task-select");
    EXPECT_FALSE(button->adjustsImageWhenHighlighted());
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Selected), ui::Color::blue());
    showTabBar();
    EXPECT_EQ(plusButton(), button) << "every tab bar shows the one button";
}

}  // namespace
