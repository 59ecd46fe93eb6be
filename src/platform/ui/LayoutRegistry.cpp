/*
 * Keeps one process-wide map from layout name to factory. instantiate runs the factory against a
 * fresh LayoutBuilder for the given owner, then calls awakeFromNib on each built object that is a
 * LayoutObject, in the builder's order, and returns only the builder's top-level objects.
 */
#include "ui/LayoutRegistry.h"

#include "foundation/Log.h"
#include "ui/LayoutObject.h"

namespace ui {

LayoutRegistry& LayoutRegistry::shared() {
    // A function-local static: built on first use and shared by every caller.
    static LayoutRegistry registry;
    return registry;
}

// Adding under an existing name replaces that factory.
void LayoutRegistry::add(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

void LayoutRegistry::remove(const std::string& name) { factories_.erase(name); }

bool LayoutRegistry::contains(const std::string& name) const { return factories_.count(name) != 0; }

void LayoutRegistry::clear() { factories_.clear(); }

std::vector<std::shared_ptr<foundation::Object>> LayoutRegistry::instantiate(
    const std::string& name, const std::shared_ptr<foundation::Object>& owner) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        QV_LOG("layout: no layout named \"" + name + "\"");
        return {};
    }
    // A copy: the factory may register layouts itself.
    const Factory factory = it->second;
    LayoutBuilder builder(owner);
    factory(builder);
    // The hooks run only after the factory has finished, so each object sees the outlets of
    // objects built after it; objects not derived from LayoutObject are skipped by the cast.
    for (const auto& object : builder.objects()) {
        if (auto* o = dynamic_cast<LayoutObject*>(object.get())) o->awakeFromNib();
    }
    return builder.topLevelObjects();
}

}  // namespace ui
