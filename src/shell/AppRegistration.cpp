#include "shell/AppRegistration.h"

#include <algorithm>
#include <iterator>

#include "browse/ChannelLiveViewController.h"
#include "browse/LiveViewController.h"
#include "browse/SearchHostCollectionViewCell.h"
#include "browse/SearchRoomCollectionViewCell.h"
#include "live/HostLiveViewController.h"
#include "live/QXPushModule.h"
#include "shell/AccountFormSeam.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/PhoneLoginController.h"
#include "shell/RegisterController.h"
#include "shell/ResetLoginViewController.h"
#include "shell/RoomEntrySeam.h"
#include "shell/RootViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/TabBarRegistry.h"
#include "shell/WriteInViewController.h"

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
    // The channel tab, and the room cell of the room grids.
    ScreenRegistry::setFactory(ScreenRegistry::kChannelLive,
                               [] { return browse::ChannelLiveViewController::make(); });
    browse::SearchRoomCollectionViewCell::registerLayout();
    // The home tab, and the host cell of its search.
    ScreenRegistry::setFactory(ScreenRegistry::kLive, [] { return browse::LiveViewController::make(); });
    browse::SearchHostCollectionViewCell::registerLayout();
    return registration;
}

void AppRegistration::resetAll() {
    TabBarRegistry::reset();
    ScreenRegistry::reset();
    RoomEntrySeam::reset();
    AccountFormSeam::reset();
    RootViewController::unregisterLayout();
    PhoneLoginController::unregisterLayout();
    RegisterController::unregisterLayout();
    WriteInViewController::unregisterLayout();
    ResetLoginViewController::unregisterLayout();
    browse::SearchRoomCollectionViewCell::unregisterLayout();
    browse::SearchHostCollectionViewCell::unregisterLayout();
}

}  // namespace shell
