#pragma once

#include <memory>

#include "shell/BaseViewController.h"
#include "ui/LayoutObject.h"
#include "ui/LayoutRegistry.h"
#include "ui/View.h"

namespace shell {

// A base screen whose view is the interface layout named Self::kLayoutName, built for the
// screen as its owner (outlets held weakly, actions by name), with the layout's last top-level
// object as the root view. Without that layout in the registry (a debug line says so) the
// screen gets a plain view. Each screen registers its own layout (from the registration
// function), keeps its named outlet accessors, and takes the layout out again here.
template <class Self>
class LayoutScreen : public BaseViewController, public ui::LayoutObject {
public:
    static void unregisterLayout() { ui::LayoutRegistry::shared().remove(Self::kLayoutName); }

    void loadView() override {
        auto root = ui::LayoutRegistry::shared().load<ui::View>(Self::kLayoutName, this->template sharedSelf<Self>());
        if (root) {
            setView(std::move(root));
        } else {
            ui::ViewController::loadView();
        }
    }
};

}  // namespace shell
