/*
 * Implements the builder that layout factories use. It records registered objects and connects
 * outlets and control actions to whichever LayoutObject is found by dynamic_cast on the given
 * source, or else on the owner. It also activates constraints. Outlets and actions with no
 * LayoutObject behind them are logged and dropped, and so are actions the target does not define.
 * Action handlers hold their target weakly.
 */
#include "ui/LayoutBuilder.h"

#include "foundation/Log.h"
#include "ui/Control.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace ui {

LayoutBuilder::LayoutBuilder(std::shared_ptr<foundation::Object> owner) : owner_(std::move(owner)) {}

// Null objects are ignored, so neither list holds a null. A top-level object goes into both lists,
// which keeps all_ in registration order.
void LayoutBuilder::addObject(const std::shared_ptr<foundation::Object>& object, bool top) {
    if (!object) return;
    if (top) topLevel_.push_back(object);
    all_.push_back(object);
}

void LayoutBuilder::outletSubviews(
    const std::shared_ptr<foundation::Object>& source, View& container,
    std::initializer_list<std::pair<const char*, std::shared_ptr<View>>> views) {
    for (const auto& [name, view] : views) {
        container.addSubview(view);
        namedOutlet(source, name, view);
    }
}

void LayoutBuilder::namedOutlet(const std::shared_ptr<foundation::Object>& source,
                                const std::string& name, const std::shared_ptr<View>& view) {
    if (view) view->setAccessibilityIdentifier(name);
    outlet(source, name, view);
}

void LayoutBuilder::outlet(const std::shared_ptr<foundation::Object>& sourceIn, const std::string& name,
                           const std::shared_ptr<foundation::Object>& destination) {
    // A null source falls back to the owner. With no owner either, the cast of a null pointer
    // yields null and the outlet is logged.
    const auto& source = sourceIn ? sourceIn : owner_;
    auto* target = dynamic_cast<LayoutObject*>(source.get());
    if (!target) {
        QV_LOG("layout: outlet \"" + name + "\" has no object to connect to");
        return;
    }
    target->setOutlet(name, destination);
}

void LayoutBuilder::action(const std::shared_ptr<Control>& control, unsigned events,
                           const std::shared_ptr<foundation::Object>& targetIn, const std::string& name) {
    if (!control) return;
    const auto& target = targetIn ? targetIn : owner_;
    auto* object = dynamic_cast<LayoutObject*>(target.get());
    // The action name is checked once, when it is bound, rather than on every event.
    if (!object || !object->hasAction(name)) {
        QV_LOG("layout: action \"" + name + "\" is not defined by its target");
        return;
    }
    // A weak capture means the control does not keep its target alive. Once the target is gone,
    // lock() yields null, the cast fails and the event does nothing.
    std::weak_ptr<foundation::Object> weak = target;
    control->addTarget(
        [weak, name](Control& sender) {
            auto t = weak.lock();
            if (auto* o = dynamic_cast<LayoutObject*>(t.get())) o->performAction(name, sender);
        },
        events);
}

std::shared_ptr<LayoutConstraint> LayoutBuilder::constraint(const std::shared_ptr<LayoutConstraint>& c) {
    // A null constraint is returned unchanged.
    if (c) c->setActive(true);
    return c;
}

}  // namespace ui
