#include "shell/TabBarRegistry.h"

#include "shell/NRBPlusButton.h"

namespace shell {

TabBarRegistry& TabBarRegistry::shared() {
    // Never destroyed: the centre button lives until the process ends, after the toolkit's statics.
    static auto* registry = new TabBarRegistry();
    return *registry;
}

void TabBarRegistry::reset() {
    // Moved out first: the old button may be destroyed while the registry is already clean.
    TabBarRegistry old = std::move(shared());
    shared() = TabBarRegistry{};
}

void TabBarRegistry::registerPlusButton(std::shared_ptr<NRBPlusButton> button, NRBPlusButtonSubclassing hooks) {
    plusButtonWidth_ = button ? button->frame().width() : 0;
    plusButton_ = std::move(button);
    plusButtonClass_ = std::move(hooks);
}

}  // namespace shell
