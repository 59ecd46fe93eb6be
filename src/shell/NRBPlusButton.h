#pragma once

#include <memory>

#include "shell/NRBPlusButtonSubclassing.h"
#include "ui/Button.h"

namespace shell {

// The registration point of the tab bar's centre button. A centre-button class registers its
// hooks once, before the first tab bar is built; the registry then holds the one button every
// bar shows (each new bar takes it over from the one before).
//
// Main thread only.
class NRBPlusButton : public ui::Button {
    QV_VIEW_CLASS(NRBPlusButton, ui::Button)

public:
    explicit NRBPlusButton(const ui::Rect& frame = {});

    // Registers a centre-button class (TabBarRegistry): nothing without its plusButton factory;
    // otherwise the button is made once and stored with its width. A class with a centre screen
    // also stores that screen, and its button's own touch-up-inside actions are replaced by one
    // that selects the button and the centre tab; such a class must give the centre index,
    // else a NamedException "NRBTabBarController" is thrown.
    static void registerSubclass(const NRBPlusButtonSubclassing& hooks);
    // Whether a centre button is registered.
    static bool isRegistered();
};

}  // namespace shell
