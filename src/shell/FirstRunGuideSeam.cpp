/*
 * Keeps one process-wide factory for the first-run guide screen in a function-local slot, and
 * make() falls back to the sign-in landing screen while the slot is empty.
 */
#include "shell/FirstRunGuideSeam.h"

#include <utility>

#include "foundation/Log.h"
#include "shell/RootViewController.h"

namespace shell {

namespace {
FirstRunGuideSeam::Factory& factorySlot() {
    // A function-local static is built on first use, so setFactory works even when it is called
    // during static initialisation.
    static FirstRunGuideSeam::Factory factory;
    return factory;
}
}  // namespace

void FirstRunGuideSeam::setFactory(Factory factory) {
    factorySlot() = std::move(factory);
}

bool FirstRunGuideSeam::isFilled() {
    return static_cast<bool>(factorySlot());
}

void FirstRunGuideSeam::reset() {
    factorySlot() = {};
}

std::shared_ptr<ui::ViewController> FirstRunGuideSeam::make() {
    if (const auto& factory = factorySlot()) return factory();
    QV_LOG("no first-run guide: the sign-in landing screen instead");
    return RootViewController::make();
}

}  // namespace shell
