// Building the main tab bar: the tabs and their pictures, the bars' look, and what every new
// build (guest entry, each sign-in) leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TabBarFixture.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Timer.h"
#include "shell/BaseNavigationViewController.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/NRBTabBar.h"
#include "shell/NRBTabBarControllerConfig.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShadowView.h"
#include "support/TransitionDriver.h"
#include "support/ViewFinder.h"
#include "ui/Appearance.h"
#include "ui/Image.h"
#include "ui/TabBarItem.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using qvtest::ViewFinder;
using shell::ScreenRegistry;

// Each test builds the tab bar through the fixture's showTabBar and then inspects the controller,
// its bar or the process-wide appearance.
class NRBTabBarControllerConfigTest : public tabbartest::TabBarTest {
protected:
    // Searches the whole subtree of the given bar through ViewFinder::all, so a background picture
    // added twice shows as a count of 2 rather than passing unnoticed.
    std::size_t backgroundPictures(const std::shared_ptr<ui::View>& bar) const {
        return ViewFinder::all(bar, [](const ui::View& v) { return v.accessibilityIdentifier() == "tabbarBackground"; })
            .size();
    }
};

TEST_F(NRBTabBarControllerConfigTest, FourNavigationTabsAroundTheirRootScreensWithTheirPictures) {
    struct Tab {
        const char* root;
        const char* image;
        const char* selectedImage;
    };
    // The table is indexed in tab order: index 0 must be the Live root with Home and Home-select,
    // and so on, so the loop below fails if the build reorders the tabs.
    const std::vector<Tab> expected = {{ScreenRegistry::kLive, "Home", "Home-select"},
                                       {ScreenRegistry::kChannelLive, "Play", "Play-select"},
                                       {ScreenRegistry::kDiscovery, "find", "find-select"},
                                       {ScreenRegistry::kMine, "following", "following-select"}};
    showTabBar();
    ASSERT_EQ(tabs()->viewControllers().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Labels every failure in this iteration with the expected root class name.
        SCOPED_TRACE(expected[i].root);
        // Each tab must be a BaseNavigationViewController holding exactly one screen; a failed
        // cast or a deeper stack stops this iteration through ASSERT.
        auto nav = std::dynamic_pointer_cast<shell::BaseNavigationViewController>(tabs()->viewControllers()[i]);
        ASSERT_TRUE(nav);
        ASSERT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_TRUE(nav->viewControllers()[0]->isKindOfClassNamed(expected[i].root));
        const auto& item = nav->tabBarItem();
        EXPECT_EQ(item->title(), "");
        ASSERT_TRUE(item->image() && item->selectedImage());
        EXPECT_EQ(item->image()->name(), expected[i].image);
        EXPECT_EQ(item->selectedImage()->name(), expected[i].selectedImage);
        // AlwaysOriginal keeps the picture's own colours instead of letting the bar tint it.
        EXPECT_EQ(item->image()->renderingMode(), ui::Image::RenderingMode::AlwaysOriginal);
        // A null bitmap means the named picture was not found, even though the image object
        // carries the expected name.
        EXPECT_TRUE(item->image()->bitmap()) << "a picture of our own in resources/";
    }
    EXPECT_EQ(tabs()->selectedIndex(), 0u);
    // Exactly one Live screen was made, so the build does not create the first tab's root twice.
    EXPECT_EQ(madeCount(ScreenRegistry::kLive), 1u);
}

TEST_F(NRBTabBarControllerConfigTest, TheBarsLookIsSetForEveryTabBarMadeAfterTheBuild) {
    showTabBar();
    // The build writes the process-wide appearance, which is read back here after showTabBar.
    const auto& look = ui::Appearance::tabBar();
    EXPECT_EQ(look.backgroundColor, ui::Color::white());
    // The shadow image must be set and non-null, yet it has no bitmap, so nothing is drawn.
    ASSERT_TRUE(look.shadowImage && *look.shadowImage);
    EXPECT_FALSE((*look.shadowImage)->bitmap()) << "no top hairline";
    // Title colours are keyed by the numbers 0 and 4; at() throws if either key was never set.
    EXPECT_EQ(ui::Appearance::tabBarItem().titleTextAttributes.at(0).color, ui::Color::gray());
    EXPECT_EQ(ui::Appearance::tabBarItem().titleTextAttributes.at(4).color, ui::Color::black());
    // This frame (0, -9, 375, 58) matches the background case for a 375-wide screen in
    // NRBTabBarTest.
    EXPECT_TRUE(logged("tab bar background picture frame (0 -9; 375 58)"));

    // Another bar made afterwards gets the picture too, once however often the look is applied.
    auto other = ui::TabBar::make();
    other->applyAppearance();
    other->applyAppearance();
    // Applying the look twice still leaves one picture, so applyAppearance must detect the picture
    // it already added.
    EXPECT_EQ(backgroundPictures(other), 1u);
    // Index 1 puts the picture just above the bar's first subview, behind the tab items.
    EXPECT_EQ(other->subviews().at(1)->accessibilityIdentifier(), "tabbarBackground");
}

// The guest build and the signed-in build must each get their own controller and bar while sharing
// one centre button.
TEST_F(NRBTabBarControllerConfigTest, ASecondBuildMakesANewControllerAndBarAndTheOneButtonMovesToIt) {
    auto guestTabs = showTabBar();
    auto guestBar = bar();
    auto button = plusButton();
    ASSERT_EQ(button->superview(), guestBar);

    signIn("7");
    auto signedInTabs = showTabBar();
    EXPECT_NE(signedInTabs, guestTabs);
    EXPECT_NE(bar(), guestBar);
    // The same button object comes back and is re-parented onto the new bar.
    EXPECT_EQ(plusButton(), button);
    EXPECT_EQ(button->superview(), bar());
    EXPECT_EQ(backgroundPictures(bar()), 1u);
    // The old bar keeps its single picture; the rebuild adds none to it and removes none from it.
    EXPECT_EQ(backgroundPictures(guestBar), 1u);
    EXPECT_EQ(tabs()->selectedIndex(), 0u) << "a new tab bar starts on the first tab";
    // The point 5 above the bar's top at x 187.5 lies inside the button, which overhangs the bar
    // to -8.9, so the hit reaches it on the new bar.
    EXPECT_EQ(appWindow()->hitTest(onBar(187.5, -5)), button);
}

TEST_F(NRBTabBarControllerConfigTest, RebuildingTheRootAHundredTimesLeavesNothingBehind) {
    // Each cycle opens the centre menu and then replaces the root while the menu is still open.
    auto cycle = [this] {
        showTabBar();
        tapCentreButton();  // the menu open while its tab bar goes
        EXPECT_TRUE(menu()->isShow());
        showPlainRoot();
        EXPECT_FALSE(menu()->isShow()) << "the released hierarchy took the menu off";
    };
    // The counts are taken after one cycle because that cycle makes the shared menu, which stays
    // alive; sampling earlier would report the menu as a leak.
    cycle();  // the first cycle makes what lives on: the shared menu
    settleEverything();
    const int views = ui::View::liveCount();
    const int screens = ui::ViewController::liveCount();
    const int timers = foundation::Timer::liveCount();
    const std::size_t observers = foundation::NotificationCenter::defaultCenter().observerCount();

    // A leak of one object per cycle would show up as 100 more live objects than the baseline.
    for (int i = 0; i < 100; ++i) cycle();
    settleEverything();
    EXPECT_EQ(ui::View::liveCount(), views);
    EXPECT_EQ(ui::ViewController::liveCount(), screens);
    EXPECT_EQ(foundation::Timer::liveCount(), timers);
    EXPECT_EQ(foundation::NotificationCenter::defaultCenter().observerCount(), observers);
    // plusButton() still returns the button, but it has no superview once the root is plain.
    EXPECT_EQ(plusButton()->superview(), nullptr) << "the button outlives its last bar";
}

}  // namespace
