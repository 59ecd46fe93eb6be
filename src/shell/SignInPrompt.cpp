/*
 * Opens the phone sign-in flow: a fresh phone login screen, wrapped in a new navigation container
 * and presented from the caller.
 */
#include "shell/SignInPrompt.h"

#include "shell/BaseNavigationViewController.h"
#include "shell/ScreenRegistry.h"

namespace shell {

void SignInPrompt::presentPhoneLogin(ui::ViewController& presenter) {
    presenter.presentViewController(
        BaseNavigationViewController::make(ScreenRegistry::make(ScreenRegistry::kPhoneLogin)), true);
}

}  // namespace shell
