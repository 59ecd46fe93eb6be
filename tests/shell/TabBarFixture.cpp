/*
 * Base fixture for tab bar tests, built on ScreenTest. SetUp resets the app registrations and the
 * shared menu view, and saves the button hit size before installing the minimum touch area. It
 * registers a recording placeholder factory for each tab-root and menu screen name, so tests can
 * count what was made. Helpers make the configured tab bar the window root, find its parts, and
 * tap at window points through hit testing, settling after each tap. TearDown drops the tab bar
 * and the registrations before the screens, then restores the saved hit size.
 */
#include "TabBarFixture.h"

#include <algorithm>

#include "shell/ButtonExtension.h"
#include "shell/MissingScreen.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/NRBTabBar.h"
#include "shell/NRBTabBarControllerConfig.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShadowView.h"
#include "shell/TabBarRegistry.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace tabbartest {

using shell::ScreenRegistry;

void TabBarTest::SetUp() {
    ScreenTest::SetUp();
    shell::AppRegistration::resetAll();
    shell::ShadowView::resetShared();
    // Saved before the install below changes the default, so TearDown can restore the earlier
    // value.
    savedHitSize_ = ui::Button::defaultMinimumHitSize();
    shell::ButtonExtension::installMinimumTouchArea();
    registrations_.emplace(shell::AppRegistration::registerAll());
    for (const char* name :
         {ScreenRegistry::kLive, ScreenRegistry::kChannelLive, ScreenRegistry::kDiscovery, ScreenRegistry::kMine,
          ScreenRegistry::kHostLive, ScreenRegistry::kEditTask, ScreenRegistry::kPhoneLogin}) {
        // Each factory records its name before it returns a placeholder. A subclass can override
        // one name, as the sign-in fixture does for kPhoneLogin.
        ScreenRegistry::setFactory(name, [made = made_, name] {
            made->push_back(name);
            return shell::MissingScreen::make(name);
        });
    }
    // A window delegate for the test window, launched as the application's delegate.
    delegate_ = std::make_shared<WindowDelegate>(appWindow());
    ui::Application::shared().launch(delegate_);
}

void TabBarTest::TearDown() {
    tabs_.reset();
    // The registrations first: a test's centre-button hooks may hold the centre screen, which
    // must go with the tab bar.
    registrations_.reset();
    shell::AppRegistration::resetAll();
    releaseScreens();
    shell::ShadowView::resetShared();
    ui::Button::setDefaultMinimumHitSize(savedHitSize_);
    delegate_.reset();
    ScreenTest::TearDown();
}

std::shared_ptr<shell::NRBTabBarController> TabBarTest::showTabBar() {
    tabs_ = shell::NRBTabBarControllerConfig::make()->tabBarController();
    appWindow()->setRootViewController(tabs_);
    settle();
    return tabs_;
}

void TabBarTest::showPlainRoot() {
    tabs_.reset();
    appWindow()->setRootViewController(ui::ViewController::make());
    settle();
}

std::shared_ptr<shell::NRBTabBar> TabBarTest::bar() const {
    return tabs_ ? tabs_->nrbTabBar() : nullptr;
}

std::shared_ptr<shell::NRBPlusButtonSubclass> TabBarTest::plusButton() const {
    return std::dynamic_pointer_cast<shell::NRBPlusButtonSubclass>(shell::TabBarRegistry::shared().plusButton());
}

const std::shared_ptr<shell::ShadowView>& TabBarTest::menu() const {
    return shell::ShadowView::sharedInstance();
}

std::shared_ptr<ui::NavigationController> TabBarTest::selectedNavigation() const {
    return tabs_ ? std::dynamic_pointer_cast<ui::NavigationController>(tabs_->selectedViewController()) : nullptr;
}

ui::Point TabBarTest::onBar(double x, double y) const {
    // y is measured from the bar's top: onBar(20, 10) is (20, top + 10). A tab bar must be shown,
    // or bar() is null.
    return {x, bar()->frame().minY() + y};
}

std::shared_ptr<ui::View> TabBarTest::tapAt(ui::Point point) {
    auto hit = qvtest::TouchDriver::tapAt(appWindow(), point);
    settle();
    return hit;
}

std::shared_ptr<ui::View> TabBarTest::tapCentreButton() {
    return tapCentreOf(plusButton());
}

std::shared_ptr<ui::View> TabBarTest::tapCentreOf(const std::shared_ptr<ui::View>& view) {
    // The centre is converted to window coordinates, so the touch goes through hit testing; a view
    // covering it would receive the tap instead.
    return tapAt(view->convertPoint(view->bounds().center(), nullptr));
}

std::shared_ptr<ui::View> TabBarTest::tapItem(std::size_t index) {
    // at() throws for an index past the bar's buttons.
    return tapCentreOf(bar()->tabBarButtonArray().at(index));
}

std::shared_ptr<ui::ViewController> TabBarTest::presentedSignIn() const {
    auto nav = tabs_ ? std::dynamic_pointer_cast<ui::NavigationController>(tabs_->presentedViewController()) : nullptr;
    // Counts as sign-in only when the presented navigation holds exactly one screen. Once another
    // screen is pushed, this returns null.
    if (!nav || nav->viewControllers().size() != 1) return nullptr;
    auto root = nav->viewControllers().front();
    return root->isKindOfClassNamed(ScreenRegistry::kPhoneLogin) ? root : nullptr;
}

std::size_t TabBarTest::madeCount(const std::string& className) const {
    return static_cast<std::size_t>(std::count(made_->begin(), made_->end(), className));
}

std::size_t TabBarTest::menuScreensMade() const {
    // The centre button's menu opens host-live and edit-task screens, so only those two names are
    // summed.
    return madeCount(ScreenRegistry::kHostLive) + madeCount(ScreenRegistry::kEditTask);
}

}  // namespace tabbartest
