/*
 * Keeps one process-wide table from screen class name to factory. setFactory fills or erases an
 * entry, and make runs the matching factory, falling back to a MissingScreen named after the class
 * when there is no entry or the factory returns null.
 */
#include "shell/ScreenRegistry.h"

#include <map>
#include <utility>

#include "foundation/Log.h"
#include "shell/MissingScreen.h"

namespace shell {

namespace {
// A function-local static, so the table exists whenever it is first asked for, whatever order
// static initialisers run in.
std::map<std::string, ScreenRegistry::Factory>& factories() {
    static std::map<std::string, ScreenRegistry::Factory> table;
    return table;
}
}  // namespace

void ScreenRegistry::setFactory(const std::string& name, Factory factory) {
    if (factory) {
        factories()[name] = std::move(factory);
    } else {
        factories().erase(name);
    }
}

bool ScreenRegistry::isFilled(const std::string& name) {
    return factories().count(name) > 0;
}

void ScreenRegistry::reset() {
    factories().clear();
}

std::shared_ptr<ui::ViewController> ScreenRegistry::make(const std::string& name) {
    auto it = factories().find(name);
    if (it != factories().end()) {
        // A copy: the factory may fill or unfill names while it runs.
        auto factory = it->second;
        if (auto screen = factory()) return screen;
        QV_LOGF("the factory of %@ made no screen", name);
    }
    return MissingScreen::make(name);
}

}  // namespace shell
