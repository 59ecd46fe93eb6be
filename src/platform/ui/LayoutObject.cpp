/*
 * Keeps a layout object's outlets as weak references and its actions as callbacks, each in a map
 * keyed by name; setting either again under a name replaces the earlier entry.
 */
#include "ui/LayoutObject.h"

namespace ui {

void LayoutObject::setOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) {
    outlets_[name] = object;
}

std::shared_ptr<foundation::Object> LayoutObject::outletObject(const std::string& name) const {
    auto it = outlets_.find(name);
    // An unknown name and an outlet whose object is gone both answer null.
    return it == outlets_.end() ? nullptr : it->second.lock();
}

void LayoutObject::defineAction(const std::string& name, std::function<void(Control&)> action) {
    actions_[name] = std::move(action);
}

bool LayoutObject::hasAction(const std::string& name) const { return actions_.count(name) != 0; }

bool LayoutObject::performAction(const std::string& name, Control& sender) {
    auto it = actions_.find(name);
    if (it == actions_.end()) return false;
    // Redefining the running action would assign over the map entry and destroy the callable
    // mid-call; the local copy keeps it alive.
    auto action = it->second;  // the action may redefine itself
    action(sender);
    return true;
}

}  // namespace ui
