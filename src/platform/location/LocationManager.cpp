/*
 * Delivers position fixes to a delegate on later main-loop turns, filtered by distance.
 * startUpdatingLocation registers with LocationSource, which calls deliverLater. Each posted
 * delivery carries the generation current when it was posted, and stopUpdatingLocation bumps the
 * generation so that queued deliveries are discarded.
 */
#include "location/LocationManager.h"

#include <utility>

#include "foundation/RunLoop.h"
#include "location/LocationSource.h"

namespace location {

std::shared_ptr<LocationManager> LocationManager::make() {
    return foundation::Object::create<LocationManager>();
}

bool LocationManager::locationServicesEnabled() {
    return LocationSource::shared().servicesEnabled();
}

void LocationManager::startUpdatingLocation() {
    QV_ASSERT_MAIN();
    if (updating_) return;
    auto& source = LocationSource::shared();
    // With services off updating_ stays false, so isUpdatingLocation() shows that the start was
    // not taken.
    if (!source.servicesEnabled()) return;
    updating_ = true;
    source.managerStarted(sharedSelf<LocationManager>());
}

void LocationManager::stopUpdatingLocation() {
    QV_ASSERT_MAIN();
    if (!updating_) return;
    updating_ = false;
    ++generation_;
    LocationSource::shared().managerStopped(this);
}

void LocationManager::deliverLater(std::vector<Location> locations) {
    if (!updating_ || locations.empty()) return;
    foundation::RunLoop::main().post(
        weakly(&LocationManager::deliver, generation_, std::move(locations)));
}

void LocationManager::deliver(std::uint64_t generation, const std::vector<Location>& locations) {
    if (!updating_ || generation != generation_) return;
    std::vector<Location> passed;
    passed.reserve(locations.size());
    for (const auto& fix : locations) {
        // Each fix is compared with the last passed fix, not with the previous one in the list.
        // With a 50 m filter, fixes 30 m and then 60 m from the first: the 30 m one is dropped,
        // and the 60 m one passes and becomes last_.
        if (last_ && distanceFilter_ >= 0 && fix.distanceFrom(*last_) < distanceFilter_) continue;
        passed.push_back(fix);
        last_ = fix;
    }
    if (passed.empty()) return;
    if (auto delegate = delegate_.lock())
        delegate->locationManagerDidUpdateLocations(*this, passed);
}

}  // namespace location
