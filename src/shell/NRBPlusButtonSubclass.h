#pragma once

#include <memory>

#include "shell/NRBPlusButton.h"
#include "shell/NRBPlusButtonSubclassing.h"
#include "shell/ShadowViewDelegate.h"

namespace ui {
class ViewController;
}

namespace shell {

// The app's centre button, the way to publish: a tap opens (or closes) the publish menu
// (ShadowView) on the selected tab; a picture of the menu then pushes, on that tab's navigation
// container, the host broadcast screen (tag 1) or the want-order form (tag 3) for a signed-in
// user, and presents the phone sign-in from the tab bar controller for a guest.
//
// The one instance is made by registerSubclass(), which the registration function calls before
// the first screen exists. Main thread only.
class NRBPlusButtonSubclass : public NRBPlusButton, public ShadowViewDelegate {
    QV_VIEW_CLASS(NRBPlusButtonSubclass, NRBPlusButton)

public:
    static constexpr double kWidth = 64;
    static constexpr double kHeight = 57;
    static constexpr double kMultiplerInCenterY = 0.4;
    static constexpr const char* kImageName = "task-select";

    // The class's hooks: plusButton and multiplerInCenterY only.
    static NRBPlusButtonSubclassing subclassing();
    // Registers this class as the centre-button class (makes the one button).
    static void registerSubclass();
    // A new centre button: image "task-select", 64 x 57, not darkened while held, blue title
    // colour when selected (it has no title), clickPublish on touch-up-inside.
    static std::shared_ptr<NRBPlusButtonSubclass> plusButton();
    static double multiplerInCenterY() { return kMultiplerInCenterY; }

    NRBPlusButtonSubclass();

    // The selected tab (its navigation container) of this button's tab bar controller.
    std::shared_ptr<ui::ViewController> currentViewController();
    // Opens the publish menu on the selected tab, or closes it when open.
    void clickPublish();
    // Presents the phone sign-in from the tab bar controller.
    void showLoginVC();

    void shadowViewImageTap(ShadowView& view, long imageTag) override;
};

}  // namespace shell
