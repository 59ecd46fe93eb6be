#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/Object.h"
#include "location/Location.h"
#include "location/LocationManagerDelegate.h"

namespace location {

// Reports the device's position to a delegate while updating.
//
// The fixes come from LocationSource: in the running app the one fix of the settings, handed to
// every start; in tests whatever the test injects. An update always reaches the delegate on a
// later main-loop turn, never inside the call that caused it, and only while the manager is
// still updating then: an update still on its way when stopUpdatingLocation() is called (or the
// manager is freed) is dropped, also when updating starts again before its turn.
//
// The distance filter applies when an update is delivered: a fix closer than the filter to the
// last reported one is left out, and an update left with no fix is not delivered. The first fix
// always passes; kDistanceFilterNone (any negative value) lets everything through. The desired
// accuracy is kept for whoever reads it: the stand-in's fixes are as exact as they were given.
//
// With location services off a start updates nothing. Asking for when-in-use authorisation is
// recorded (counted); the stand-in needs no permission to deliver.
//
// The delegate is held weakly: updates for a delegate that is gone are dropped. Main thread only.
class LocationManager : public foundation::Object {
public:
    static constexpr double kAccuracyBestForNavigation = -2;
    static constexpr double kAccuracyBest = -1;
    static constexpr double kAccuracyNearestTenMeters = 10;
    static constexpr double kAccuracyHundredMeters = 100;
    static constexpr double kAccuracyKilometer = 1000;
    static constexpr double kAccuracyThreeKilometers = 3000;
    static constexpr double kDistanceFilterNone = -1;

    static std::shared_ptr<LocationManager> make();

    // Whether the device's location services are on (LocationSource).
    static bool locationServicesEnabled();

    void setDelegate(const std::shared_ptr<LocationManagerDelegate>& delegate) {
        delegate_ = delegate;
    }
    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }

    // Metres, or one of the kAccuracy constants; kAccuracyBest until set.
    double desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
    // Metres; kDistanceFilterNone until set.
    double distanceFilter() const { return distanceFilter_; }
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }

    // Starting while updating changes nothing.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }

    void requestWhenInUseAuthorization() { ++whenInUseRequests_; }
    int whenInUseAuthorizationRequestCount() const { return whenInUseRequests_; }

    // The last fix reported (delivered, whether or not a delegate was there to hear it).
    std::optional<Location> location() const { return last_; }

    // LocationSource's: hands `locations` to the delegate on a later turn, subject to the rules
    // above. Ignored while not updating and for an empty update.
    void deliverLater(std::vector<Location> locations);

private:
    friend class foundation::Object;
    LocationManager() = default;

    void deliver(std::uint64_t generation, const std::vector<Location>& locations);

    std::weak_ptr<LocationManagerDelegate> delegate_;
    double desiredAccuracy_ = kAccuracyBest;
    double distanceFilter_ = kDistanceFilterNone;
    bool updating_ = false;
    // Changes at every stop: an update carries the generation it was sent in.
    std::uint64_t generation_ = 0;
    int whenInUseRequests_ = 0;
    std::optional<Location> last_;
};

}  // namespace location
