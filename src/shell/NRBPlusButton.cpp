/*
 * Registers the centre-button class in the shared TabBarRegistry and answers whether one is there.
 * Registration makes the button and stores it with the hooks. For a class with a centre screen it
 * also stores that screen, rewires the tap to select the centre tab, and records the centre index.
 */
#include "shell/NRBPlusButton.h"

#include "foundation/NamedException.h"
#include "shell/NRBTabBarController.h"
#include "shell/NRBTabBarControllerExtention.h"
#include "shell/TabBarRegistry.h"

namespace shell {

NRBPlusButton::NRBPlusButton(const ui::Rect& frame) : ui::Button(frame, ui::Button::Type::Custom) {}

bool NRBPlusButton::isRegistered() {
    return TabBarRegistry::shared().plusButton() != nullptr;
}

void NRBPlusButton::registerSubclass(const NRBPlusButtonSubclassing& hooks) {
    if (!hooks.plusButton) return;
    auto& registry = TabBarRegistry::shared();
    auto button = hooks.plusButton();
    registry.registerPlusButton(button, hooks);
    // A button without a centre screen keeps its own actions, and the bar's layout settles the
    // centre index.
    if (!hooks.plusChildViewController || !button) return;

    registry.setPlusChildViewController(hooks.plusChildViewController());
    // Registrations remember their target by its most derived address.
    button->removeTarget(dynamic_cast<const void*>(button.get()), ui::ControlEvent::TouchUpInside);
    std::weak_ptr<NRBPlusButton> weak = button->weakSelf<NRBPlusButton>();
    // Captured weakly because the button keeps this action, so a strong capture would keep the
    // button alive through itself.
    button->addTarget(
        [weak](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            self->setSelected(true);
            if (auto tabs = NRBTabBarControllerExtention::nrb_tabBarController(*self)) {
                tabs->setSelectedIndex(TabBarRegistry::shared().plusButtonIndex());
            }
        },
        ui::ControlEvent::TouchUpInside);
    // The button and the centre screen are already stored in the registry when this throws.
    if (!hooks.indexOfPlusButtonInTabBar) {
        throw foundation::NamedException(NRBTabBarController::kExceptionName, NRBTabBarController::kPlusChildReason);
    }
    registry.setPlusButtonIndex(hooks.indexOfPlusButtonInTabBar());
}

}  // namespace shell
