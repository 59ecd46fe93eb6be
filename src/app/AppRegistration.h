#pragma once

#include <vector>

#include "foundation/ObservationToken.h"

namespace shell {

// The one place where the app's parts register what they provide to the rest of the app, once,
// before the first screen: the centre button of the tab bar, the factories of the screens the
// shell opens (ScreenRegistry), the room entry (RoomEntrySeam), and notification observers.
// Nothing registers itself when its code is loaded.
//
// Each subsystem registers its own in its XxxRegistration::registerAll() (ShellRegistration,
// live::LiveRegistration, browse::, profile::, tasks::TasksRegistration, wallet::), which this
// calls in turn; what wires one feature's screen into another's seam is registered here, the one
// place that includes both. A notification observer is either bound to an owner or keeps its
// token in the returned object, which the app keeps for its whole run; everything else goes into
// a seam or registry with a reset, and resetAll() calls each subsystem's resetAll() and resets the
// registries, so a test undoes the registrations by dropping the object and calling resetAll().
//
// Main thread only.
class AppRegistration {
public:
    [[nodiscard]] static AppRegistration registerAll();
    // Tests: back to nothing registered (every seam and registry that registerAll fills).
    static void resetAll();

    AppRegistration(AppRegistration&&) = default;
    AppRegistration& operator=(AppRegistration&&) = default;

    const std::vector<foundation::ObservationToken>& observations() const { return observations_; }

private:
    AppRegistration() = default;

    std::vector<foundation::ObservationToken> observations_;
};

}  // namespace shell
