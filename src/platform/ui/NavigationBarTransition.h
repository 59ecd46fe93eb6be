#pragma once

namespace ui {

// Per-screen navigation-bar appearance during transitions installs itself on
// the phone; nothing here relies on it, so installing it changes nothing.
class NavigationBarTransition {
public:
    static void install();
    static bool isInstalled();
};

}  // namespace ui
