#include "shell/AppRegistration.h"

#include "shell/NRBPlusButtonSubclass.h"
#include "shell/RoomEntrySeam.h"
#include "shell/ScreenRegistry.h"
#include "shell/TabBarRegistry.h"

namespace shell {

AppRegistration AppRegistration::registerAll() {
    AppRegistration registration;
    // The main tab bar's centre button, made once for every tab bar to come.
    NRBPlusButtonSubclass::registerSubclass();
    return registration;
}

void AppRegistration::resetAll() {
    TabBarRegistry::reset();
    ScreenRegistry::reset();
    RoomEntrySeam::reset();
}

}  // namespace shell
