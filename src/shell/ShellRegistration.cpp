#include "shell/ShellRegistration.h"

#include "shell/AccountFormSeam.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/PhoneLoginController.h"
#include "shell/RegisterController.h"
#include "shell/ResetLoginViewController.h"
#include "shell/RootViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/WriteInViewController.h"

namespace shell {

void ShellRegistration::registerAll() {
    // The main tab bar's centre button, made once for every tab bar to come.
    NRBPlusButtonSubclass::registerSubclass();
    // The sign-in screens: their interface layouts, and the phone sign-in for whoever asks.
    RootViewController::registerLayout();
    PhoneLoginController::registerLayout();
    ScreenRegistry::setFactory(ScreenRegistry::kPhoneLogin,
                               [] { return PhoneLoginController::make(); });
    // The account forms the sign-in screens open: registration in both modes, profile
    // completion behind it, and the login password reset.
    RegisterController::registerLayout();
    WriteInViewController::registerLayout();
    ResetLoginViewController::registerLayout();
    AccountFormSeam::setRegisterFactory([] { return RegisterController::make(); });
    AccountFormSeam::setBindingFactory([](const AccountFormSeam::PlatformIdentity& identity) {
        return RegisterController::makeBinding(identity);
    });
    AccountFormSeam::setResetLoginFactory([] { return ResetLoginViewController::make(); });
}

void ShellRegistration::resetAll() {
    AccountFormSeam::reset();
    RootViewController::unregisterLayout();
    PhoneLoginController::unregisterLayout();
    RegisterController::unregisterLayout();
    WriteInViewController::unregisterLayout();
    ResetLoginViewController::unregisterLayout();
}

}  // namespace shell
