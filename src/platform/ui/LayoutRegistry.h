#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Object.h"
#include "ui/LayoutBuilder.h"

namespace ui {

// Interface layouts built by code: a registry from a class or layout name to
// a factory that builds the layout with a LayoutBuilder.
//
// Loading runs the factory (objects built, outlets connected weakly, actions
// bound, constraints applied as it goes), then awakeFromNib on every
// registered LayoutObject in registration order, and answers the top-level
// objects. load<T>() answers the last top-level object, as the app's
// view-from-layout helper expects. An unknown name is logged and loads
// nothing. Main thread only; tests clear it between cases.
class LayoutRegistry {
public:
    using Factory = std::function<void(LayoutBuilder&)>;

    static LayoutRegistry& shared();

    void add(const std::string& name, Factory factory);
    void remove(const std::string& name);
    bool contains(const std::string& name) const;
    void clear();

    std::vector<std::shared_ptr<foundation::Object>> instantiate(
        const std::string& name, const std::shared_ptr<foundation::Object>& owner = nullptr) const;

    template <class T>
    std::shared_ptr<T> load(const std::string& name, const std::shared_ptr<foundation::Object>& owner = nullptr) const {
        auto objects = instantiate(name, owner);
        return objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.back());
    }

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace ui
