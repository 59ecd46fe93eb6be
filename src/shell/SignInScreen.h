#pragma once

#include "shell/BaseViewController.h"
#include "shell/SignInLayout.h"
#include "ui/LayoutObject.h"
#include "ui/LayoutRegistry.h"

namespace shell {

// What every sign-in screen shares: its view is the interface layout named Self::kLayoutName
// (a plain view when that layout is not registered), and the registration function's reset
// takes the layout out of the registry again. Each screen registers its own layout and keeps
// its own named outlet accessors.
template <class Self>
class SignInScreen : public BaseViewController, public ui::LayoutObject {
public:
    static void unregisterLayout() { ui::LayoutRegistry::shared().remove(Self::kLayoutName); }

    void loadView() override {
        if (!SignInLayout::installView(Self::kLayoutName, this->template sharedSelf<Self>()))
            ui::ViewController::loadView();
    }
};

}  // namespace shell
