#include "shell/AppRegistration.h"

#include <algorithm>
#include <iterator>

#include "live/HostLiveViewController.h"
#include "live/QXPushModule.h"
#include "shell/AccountFormSeam.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/PhoneLoginController.h"
#include "shell/RoomEntrySeam.h"
#include "shell/RootViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/TabBarRegistry.h"

namespace shell {

AppRegistration AppRegistration::registerAll() {
    AppRegistration registration;
    // The main tab bar's centre button, made once for every tab bar to come.
    NRBPlusButtonSubclass::registerSubclass();
    // The room entry module: the room seam and its two push observers.
    std::ranges::move(live::QXPushModule::load(), std::back_inserter(registration.observations_));
    // The publish menu's live entry: the host screen on its form route.
    ScreenRegistry::setFactory(ScreenRegistry::kHostLive, [] { return live::HostLiveViewController::make(); });
    // The sign-in screens: their interface layouts, and the phone sign-in for whoever asks.
    RootViewController::registerLayout();
    PhoneLoginController::registerLayout();
    ScreenRegistry::setFactory(ScreenRegistry::kPhoneLogin,
                               [] { return PhoneLoginController::make(); });
    return registration;
}

void AppRegistration::resetAll() {
    TabBarRegistry::reset();
    ScreenRegistry::reset();
    RoomEntrySeam::reset();
    AccountFormSeam::reset();
    RootViewController::unregisterLayout();
    PhoneLoginController::unregisterLayout();
}

}  // namespace shell
