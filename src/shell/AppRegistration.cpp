#include "shell/AppRegistration.h"

#include <algorithm>
#include <iterator>

#include "browse/ChannelLiveViewController.h"
#include "browse/SearchRoomCollectionViewCell.h"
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
    // The sign-in screens: their interface layouts, and the phone sign-in for whoever asks.
    RootViewController::registerLayout();
    PhoneLoginController::registerLayout();
    ScreenRegistry::setFactory(ScreenRegistry::kPhoneLogin,
                               [] { return PhoneLoginController::make(); });
    // The channel tab, and the room cell of the room grids.
    ScreenRegistry::setFactory(ScreenRegistry::kChannelLive,
                               [] { return browse::ChannelLiveViewController::make(); });
    browse::SearchRoomCollectionViewCell::registerLayout();
    return registration;
}

void AppRegistration::resetAll() {
    TabBarRegistry::reset();
    ScreenRegistry::reset();
    RoomEntrySeam::reset();
    AccountFormSeam::reset();
    RootViewController::unregisterLayout();
    PhoneLoginController::unregisterLayout();
    browse::SearchRoomCollectionViewCell::unregisterLayout();
}

}  // namespace shell
