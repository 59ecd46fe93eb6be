#pragma once

#include <memory>

#include "ui/NavigationController.h"

namespace shell {

// A navigation container whose pushes onto a non-empty stack hide the tab bar for the pushed
// screen. The app's tabs use BaseNavigationViewController instead; this one is kept for screens
// that want nothing else.
class NRBBaseNavigationController : public ui::NavigationController {
    QV_VIEW_CLASS(NRBBaseNavigationController, ui::NavigationController)

public:
    static std::shared_ptr<NRBBaseNavigationController> make(std::shared_ptr<ui::ViewController> root = nullptr);

    void pushViewController(const std::shared_ptr<ui::ViewController>& vc, bool animated) override;
};

}  // namespace shell
