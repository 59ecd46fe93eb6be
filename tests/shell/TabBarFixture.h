#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppRegistration.h"
#include "shell/NRBTabBarController.h"
#include "support/ScreenTest.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Geometry.h"

namespace ui {
class Window;
}

namespace shell {
class NRBPlusButtonSubclass;
class NRBTabBar;
class ShadowView;
}  // namespace shell

namespace tabbartest {

// An application delegate whose window is the test's key window, so the tab bar machinery finds
// the window root as it does in the app.
class WindowDelegate : public ui::ApplicationDelegate {
public:
    explicit WindowDelegate(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {}
    std::shared_ptr<ui::Window> window() const override { return window_; }

private:
    std::shared_ptr<ui::Window> window_;
};

// The main tab bar as the app builds it: ScreenTest plus the app's registrations (the centre
// button), the 44 x 44 touch area every button of the app gets, the test's window as the
// application delegate's, and recording doubles behind the screen registry (each made screen's
// class name is logged in made(); the screens answer that name to kind-of tests).
class TabBarTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new configuration's tab bar controller as the window's root, shown and settled.
    std::shared_ptr<shell::NRBTabBarController> showTabBar();
    // A plain screen as the window's root; the tab bar is let go.
    void showPlainRoot();
    const std::shared_ptr<shell::NRBTabBarController>& tabs() const { return tabs_; }
    std::shared_ptr<shell::NRBTabBar> bar() const;
    std::shared_ptr<shell::NRBPlusButtonSubclass> plusButton() const;
    const std::shared_ptr<shell::ShadowView>& menu() const;

    // The selected tab's navigation container.
    std::shared_ptr<ui::NavigationController> selectedNavigation() const;
    // Window coordinates of a point of the bar (y from the bar's top, negative above it).
    ui::Point onBar(double x, double y) const;
    // A tap at a window point, then everything it started finished; the view hit testing chose.
    std::shared_ptr<ui::View> tapAt(ui::Point point);
    std::shared_ptr<ui::View> tapCentreButton();
    // A tap at the centre of a view (wherever hit testing then takes it).
    std::shared_ptr<ui::View> tapCentreOf(const std::shared_ptr<ui::View>& view);
    std::shared_ptr<ui::View> tapItem(std::size_t index);
    // The screen presented from the tab bar controller when it is the phone sign-in in its own
    // navigation container (null otherwise).
    std::shared_ptr<ui::ViewController> presentedSignIn() const;
    // How many screens of that class the registry made.
    std::size_t madeCount(const std::string& className) const;
    const std::vector<std::string>& made() const { return *made_; }
    // Screens the publish menu's pictures asked the registry for.
    std::size_t menuScreensMade() const;

private:
    std::optional<shell::AppRegistration> registrations_;
    std::shared_ptr<WindowDelegate> delegate_;
    std::shared_ptr<shell::NRBTabBarController> tabs_;
    std::shared_ptr<std::vector<std::string>> made_ = std::make_shared<std::vector<std::string>>();
    ui::Size savedHitSize_;
};

}  // namespace tabbartest
