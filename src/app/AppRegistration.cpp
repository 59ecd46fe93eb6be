/*
 * Fills and empties the app's shared registrations. registerAll runs each subsystem's registration
 * in a fixed order, keeps the live subsystem's observation tokens in the object it returns, and
 * installs the charm-rank factory in the room seam. resetAll empties both registries, each
 * subsystem's registrations and that factory.
 */
#include "app/AppRegistration.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "browse/BrowseRegistration.h"
#include "browse/CharmRankViewController.h"
#include "live/LiveRegistration.h"
#include "live/RoomDialogSeam.h"
#include "profile/ProfileRegistration.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellRegistration.h"
#include "shell/TabBarRegistry.h"
#include "tasks/TasksRegistration.h"
#include "wallet/WalletRegistration.h"

namespace shell {

AppRegistration AppRegistration::registerAll() {
    AppRegistration registration;
    ShellRegistration::registerAll();
    // Only live's tokens are moved into observations_, so its observers last as long as the
    // returned object; the results of the other registerAll calls are not kept here.
    std::ranges::move(live::LiveRegistration::registerAll(), std::back_inserter(registration.observations_));
    browse::BrowseRegistration::registerAll();
    // The room's charm button: the host's charm rank (a browsing screen behind a room's seam).
    live::RoomDialogSeam::setCharmRankFactory(
        [](const std::string& userId) { return browse::CharmRankViewController::make(userId); });
    profile::ProfileRegistration::registerAll();
    tasks::TasksRegistration::registerAll();
    wallet::WalletRegistration::registerAll();
    return registration;
}

void AppRegistration::resetAll() {
    TabBarRegistry::reset();
    ScreenRegistry::reset();
    ShellRegistration::resetAll();
    live::LiveRegistration::resetAll();
    browse::BrowseRegistration::resetAll();
    // Null removes the factory that registerAll installed, so the room seam keeps no link to the
    // browse screen after a reset.
    live::RoomDialogSeam::setCharmRankFactory(nullptr);
    profile::ProfileRegistration::resetAll();
    tasks::TasksRegistration::resetAll();
    wallet::WalletRegistration::resetAll();
}

}  // namespace shell
