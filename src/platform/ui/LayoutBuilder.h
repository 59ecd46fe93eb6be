#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Object.h"

namespace ui {

class Control;
class LayoutConstraint;
class View;

// What a layout factory (see LayoutRegistry) builds with: it registers the
// layout's top-level objects and inner objects, connects outlets, binds
// actions and activates constraints. Outlet and action sources default to the
// owner the layout is loaded for.
class LayoutBuilder {
public:
    explicit LayoutBuilder(std::shared_ptr<foundation::Object> owner = nullptr);

    const std::shared_ptr<foundation::Object>& owner() const { return owner_; }

    // A top-level object of the layout, in order; returns it.
    template <class T>
    std::shared_ptr<T> topLevel(std::shared_ptr<T> object) {
        addObject(object, true);
        return object;
    }
    // An inner object (a subview built by the layout) that should hear awakeFromNib.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> object) {
        addObject(object, false);
        return object;
    }

    // source.name = destination, weakly. A null source means the owner; a
    // source that is not a LayoutObject (or no owner) is logged and skipped.
    void outlet(const std::shared_ptr<foundation::Object>& source, const std::string& name,
                const std::shared_ptr<foundation::Object>& destination);
    void outlet(const std::string& name, const std::shared_ptr<foundation::Object>& destination) {
        outlet(nullptr, name, destination);
    }
    // outlet(), and the view takes the outlet's name as its accessibility identifier, so tests
    // and the console find it by the name the code uses.
    void namedOutlet(const std::shared_ptr<foundation::Object>& source, const std::string& name,
                     const std::shared_ptr<View>& view);
    void namedOutlet(const std::string& name, const std::shared_ptr<View>& view) {
        namedOutlet(nullptr, name, view);
    }
    // Each view becomes a subview of `container` and a namedOutlet of `source`, in order.
    void outletSubviews(const std::shared_ptr<foundation::Object>& source, View& container,
                        std::initializer_list<std::pair<const char*, std::shared_ptr<View>>> views);
    // The control sends `events` to target's action `name` (null target: the
    // owner). An action the target does not define is logged at binding and
    // does nothing.
    void action(const std::shared_ptr<Control>& control, unsigned events, const std::shared_ptr<foundation::Object>& target,
                const std::string& name);
    void action(const std::shared_ptr<Control>& control, unsigned events, const std::string& name) {
        action(control, events, nullptr, name);
    }
    // Activates a constraint (owned by its item from then on) and returns it.
    std::shared_ptr<LayoutConstraint> constraint(const std::shared_ptr<LayoutConstraint>& c);

    const std::vector<std::shared_ptr<foundation::Object>>& topLevelObjects() const { return topLevel_; }
    // Every registered object, top-level and inner, in registration order.
    const std::vector<std::shared_ptr<foundation::Object>>& objects() const { return all_; }

private:
    void addObject(const std::shared_ptr<foundation::Object>& object, bool top);

    std::shared_ptr<foundation::Object> owner_;
    std::vector<std::shared_ptr<foundation::Object>> topLevel_;
    std::vector<std::shared_ptr<foundation::Object>> all_;
};

}  // namespace ui
