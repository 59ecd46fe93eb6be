/*
 * Navigation container whose factory installs an optional root without animation, and whose pushes
 * hide the tab bar for every screen above the root.
 */
#include "shell/NRBBaseNavigationController.h"

namespace shell {

std::shared_ptr<NRBBaseNavigationController> NRBBaseNavigationController::make(
    std::shared_ptr<ui::ViewController> root) {
    auto nav = foundation::Object::create<NRBBaseNavigationController>();
    if (root) nav->setViewControllers({std::move(root)}, false);
    return nav;
}

void NRBBaseNavigationController::pushViewController(const std::shared_ptr<ui::ViewController>& vc, bool animated) {
    // An empty stack means vc becomes the root, which keeps the tab bar.
    if (vc && !viewControllers().empty()) vc->setHidesBottomBarWhenPushed(true);
    ui::NavigationController::pushViewController(vc, animated);
}

}  // namespace shell
