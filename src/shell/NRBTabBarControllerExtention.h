#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
class ViewController;
}  // namespace ui

namespace shell {

class NRBTabBarController;

// Which tab bar controller a screen or a view belongs to, and the tab helpers built on it.
//
// nrb_tabBarController answers the controller attached with nrb_setTabBarController (held
// weakly: an old tab screen kept alive by a pending reply must not keep, or dangle into, a
// controller that has been replaced); for a screen without one, its parent's; otherwise the
// root screen of the application delegate's window when that is an NRBTabBarController; else
// null. Screens keep their attachment in a side table, views as an associated value.
//
// Main thread only.
class NRBTabBarControllerExtention {
public:
    NRBTabBarControllerExtention() = delete;

    static std::shared_ptr<NRBTabBarController> nrb_tabBarController(ui::ViewController& screen);
    static std::shared_ptr<NRBTabBarController> nrb_tabBarController(ui::View& view);
    // Null detaches.
    static void nrb_setTabBarController(ui::ViewController& screen,
                                        const std::shared_ptr<NRBTabBarController>& controller);
    static void nrb_setTabBarController(ui::View& view, const std::shared_ptr<NRBTabBarController>& controller);

    // Pops `from`'s navigation stack to its root without animation, selects the tab at `index`
    // (or the first tab whose root screen is of the named class) of from's tab bar controller
    // and answers that tab's root screen (null when there is no such tab). The forms with a
    // completion hand the screen to it on a later main-loop turn.
    using Completion = std::function<void(std::shared_ptr<ui::ViewController> root)>;
    static std::shared_ptr<ui::ViewController> nrb_popSelectTabBarChildViewControllerAtIndex(ui::ViewController& from,
                                                                                             std::size_t index);
    static void nrb_popSelectTabBarChildViewControllerAtIndex(ui::ViewController& from, std::size_t index,
                                                              Completion completion);
    static std::shared_ptr<ui::ViewController> nrb_popSelectTabBarChildViewControllerForClassType(
        ui::ViewController& from, const std::string& className);
    static void nrb_popSelectTabBarChildViewControllerForClassType(ui::ViewController& from,
                                                                   const std::string& className, Completion completion);
};

}  // namespace shell
