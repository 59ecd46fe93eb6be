/*
 * Builds the main tab bar controller once per configuration and sets the toolkit-wide tab bar
 * look. build walks kTabs in order, wraps each root screen in a navigation screen whose item gets
 * the shifted image and the hiding title offset, and collects the image names in the same order.
 * The controller then installs the tabs, and applyAppearance reads its bar height to place the
 * background picture.
 */
#include "shell/NRBTabBarControllerConfig.h"

#include <array>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "shell/BaseNavigationViewController.h"
#include "shell/NRBTabBarController.h"
#include "shell/ScreenRegistry.h"
#include "ui/Appearance.h"
#include "ui/DebugFormat.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"

namespace shell {

namespace {

struct Tab {
    const char* rootScreen;
    const char* image;
    const char* selectedImage;
};

// The array order becomes both the tab order and the attributes' order, so tab i always gets entry
// i's images.
constexpr std::array<Tab, 4> kTabs{{
    {ScreenRegistry::kLive, "Home", "Home-select"},
    {ScreenRegistry::kChannelLive, "Play", "Play-select"},
    {ScreenRegistry::kDiscovery, "find", "find-select"},
    {ScreenRegistry::kMine, "following", "following-select"},
}};

// Appearance keys of the control states.
constexpr unsigned kNormalState = 0;
constexpr unsigned kSelectedState = 4;

// Equal and opposite insets on one axis move the image by kImageInset while keeping its size.
const ui::EdgeInsets kItemImageInsets{NRBTabBarControllerConfig::kImageInset, 0,
                                      -NRBTabBarControllerConfig::kImageInset, 0};
const ui::Offset kItemTitleOffset{0, NRBTabBarController::kHiddenTitleOffset};

}  // namespace

// Later calls return the same controller; the reference stays valid only while this configuration
// holds it.
const std::shared_ptr<NRBTabBarController>& NRBTabBarControllerConfig::tabBarController() {
    if (!tabBarController_) tabBarController_ = build();
    return tabBarController_;
}

std::shared_ptr<NRBTabBarController> NRBTabBarControllerConfig::build() {
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    std::vector<NRBTabBarController::ItemAttributes> attributes;
    for (const Tab& tab : kTabs) {
        auto nav = BaseNavigationViewController::make(ScreenRegistry::make(tab.rootScreen));
        nav->tabBarItem()->setImageInsets(kItemImageInsets);
        nav->tabBarItem()->setTitlePositionAdjustment(kItemTitleOffset);
        tabs.push_back(std::move(nav));
        attributes.push_back({{NRBTabBarController::kItemImage, tab.image},
                              {NRBTabBarController::kItemSelectedImage, tab.selectedImage}});
    }
    auto controller = NRBTabBarController::tabBarControllerWithViewControllers(std::move(tabs), std::move(attributes));
    applyAppearance(*controller);
    // Set after the tabs are installed, so the first install takes its insets from the per-item
    // settings in the loop; these copies serve later installs.
    controller->setImageInsets(kItemImageInsets);
    controller->setTitlePositionAdjustment(kItemTitleOffset);
    return controller;
}

// Example: on a 414-wide screen with a 49-high bar the frame is x 19.5, y −9, 375 by 58, so the
// picture rises 9 points above the bar's top.
ui::Rect NRBTabBarControllerConfig::backgroundFrame(double barHeight) {
    return {(ui::Screen::main().size().width - kBackgroundWidth) / 2, barHeight - kBackgroundHeight, kBackgroundWidth,
            kBackgroundHeight};
}

void NRBTabBarControllerConfig::applyAppearance(const NRBTabBarController& controller) {
    auto& itemTitles = ui::Appearance::tabBarItem().titleTextAttributes;
    itemTitles[kNormalState].color = ui::Color::gray();
    itemTitles[kSelectedState].color = ui::Color::black();

    auto& bar = ui::Appearance::tabBar();
    bar.backgroundColor = ui::Color::white();
    bar.backgroundImage = ui::Image::empty();
    bar.shadowImage = ui::Image::empty();
    // Computed once, from the bar's height at this moment, and captured by value: a later height
    // change does not move the picture.
    const ui::Rect frame = backgroundFrame(controller.tabBar()->frame().height());
    bar.backgroundView = [frame](const ui::TabBar&) -> std::shared_ptr<ui::View> {
        auto picture = ui::ImageView::make(ui::Image::named(kBackgroundImageName));
        picture->setFrame(frame);
        picture->setAccessibilityIdentifier(kBackgroundImageName);
        return picture;
    };
    QV_LOG("tab bar background picture frame " + ui::DebugFormat::rect(frame));
}

}  // namespace shell
