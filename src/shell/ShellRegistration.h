#pragma once

// What the shell gives the app, registered once before the first screen by the composition root
// (app/AppRegistration): the tab bar's centre button, the sign-in screens' layouts and the
// phone sign-in, and the account forms behind AccountFormSeam. resetAll() takes out what
// registerAll() put in, but for the registries themselves (the composition root resets those).
// Main thread only.
namespace shell {

class ShellRegistration {
public:
    ShellRegistration() = delete;

    static void registerAll();
    static void resetAll();
};

}  // namespace shell
