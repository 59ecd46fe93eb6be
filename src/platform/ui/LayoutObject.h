#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/Object.h"

namespace ui {

class Control;

// What an object built or bound by an interface layout (see LayoutRegistry)
// implements besides its own base: named outlets, named actions and the
// awakeFromNib hook. Mix it into a view, cell or controller class:
//
//   class RankCell : public ui::View, public ui::LayoutObject {
//   public:
//       RankCell() { defineAction("follow", [this](ui::Control&) { follow(); }); }
//       void awakeFromNib() override { outlet<ui::Label>("nameLabel")->setFont(...); }
//   };
//
// Outlets are weak: the layout's views are owned by the view tree, and an
// outlet of a removed view reads null once it is gone. A class may override
// setOutlet to keep its own typed weak members instead.
class LayoutObject {
public:
    virtual ~LayoutObject() = default;

    virtual void setOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object);
    std::shared_ptr<foundation::Object> outletObject(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> outlet(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(outletObject(name));
    }

    // Named actions that layouts bind controls to. The binding holds the
    // object weakly and calls performAction only while it is alive.
    void defineAction(const std::string& name, std::function<void(Control&)> action);
    bool hasAction(const std::string& name) const;
    virtual bool performAction(const std::string& name, Control& sender);

    // After the whole layout was built, its outlets connected and its actions
    // bound; runs once per object, in the order the layout registered them.
    virtual void awakeFromNib() {}

private:
    std::map<std::string, std::weak_ptr<foundation::Object>> outlets_;
    std::map<std::string, std::function<void(Control&)>> actions_;
};

}  // namespace ui
