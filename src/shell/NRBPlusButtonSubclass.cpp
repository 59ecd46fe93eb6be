/*
 * The app's centre button. Its hooks give only the factory and the vertical multiplier, so the bar
 * puts it at half the tab count and it has no centre screen. A tap opens the publish menu with
 * this button as delegate. The menu's picture taps come back to shadowViewImageTap, which either
 * asks a guest to sign in or pushes a ScreenRegistry screen on the selected tab's navigation
 * container.
 */
#include "shell/NRBPlusButtonSubclass.h"

#include "api/QVAPPSingleton.h"
#include "foundation/Log.h"
#include "shell/NRBTabBarController.h"
#include "shell/NRBTabBarControllerExtention.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShadowView.h"
#include "shell/SignInPrompt.h"
#include "ui/NavigationController.h"

namespace shell {

NRBPlusButtonSubclassing NRBPlusButtonSubclass::subclassing() {
    NRBPlusButtonSubclassing hooks;
    hooks.plusButton = [] { return std::static_pointer_cast<NRBPlusButton>(plusButton()); };
    hooks.multiplerInCenterY = [] { return multiplerInCenterY(); };
    return hooks;
}

void NRBPlusButtonSubclass::registerSubclass() {
    NRBPlusButton::registerSubclass(subclassing());
}

NRBPlusButtonSubclass::NRBPlusButtonSubclass() : NRBPlusButton({0, 0, kWidth, kHeight}) {}

std::shared_ptr<NRBPlusButtonSubclass> NRBPlusButtonSubclass::plusButton() {
    auto button = foundation::Object::create<NRBPlusButtonSubclass>();
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    button->setAdjustsImageWhenHighlighted(false);
    button->setImage(ui::Image::named(kImageName), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::blue(), ui::ControlState::Selected);
    button->setFrame({0, 0, kWidth, kHeight});
    button->setAccessibilityIdentifier("publishButton");
    // This action stays in place, because registerSubclass only replaces actions for a class with
    // a centre screen.
    button->addTarget(button, &NRBPlusButtonSubclass::clickPublish, ui::ControlEvent::TouchUpInside);
    return button;
}

std::shared_ptr<ui::ViewController> NRBPlusButtonSubclass::currentViewController() {
    auto tabs = NRBTabBarControllerExtention::nrb_tabBarController(*this);
    // Null while the button belongs to no tab bar controller, and then clickPublish does nothing.
    return tabs ? tabs->selectedViewController() : nullptr;
}

void NRBPlusButtonSubclass::clickPublish() {
    auto current = currentViewController();
    if (!current) return;
    // The button is handed over weakly as delegate, so the menu does not keep it alive.
    ShadowView::showShadowView(current->view(), weakSelf<NRBPlusButtonSubclass>());
}

void NRBPlusButtonSubclass::showLoginVC() {
    auto tabs = NRBTabBarControllerExtention::nrb_tabBarController(*this);
    if (!tabs) {
        QV_LOG("no tab bar controller to present the sign-in from");
        return;
    }
    SignInPrompt::presentPhoneLogin(*tabs);
}

void NRBPlusButtonSubclass::shadowViewImageTap(ShadowView&, long imageTag) {
    if (!QVAPPSingleton::instance().hasLogin()) {
        showLoginVC();
        return;
    }
    const char* screenName = nullptr;
    // Only the left and right pictures lead anywhere; any other tag is ignored.
    if (imageTag == ShadowView::kLeftTag) screenName = ScreenRegistry::kHostLive;
    if (imageTag == ShadowView::kRightTag) screenName = ScreenRegistry::kEditTask;
    if (!screenName) return;
    auto current = currentViewController();
    // The selected tab is normally a navigation container; otherwise the container holding it is
    // used, and with neither nothing is pushed.
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(current);
    if (!nav && current) nav = current->navigationController();
    if (nav) nav->pushViewController(ScreenRegistry::make(screenName), true);
}

}  // namespace shell
