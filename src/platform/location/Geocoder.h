#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/Object.h"
#include "location/Location.h"
#include "location/LocationError.h"
#include "location/Placemark.h"

namespace location {

// Reverse geocoding: which place a position is in.
//
// Every request is answered exactly once, on a later main-loop turn, with placemarks (best first)
// and no error, or with an error and no placemarks. The answer comes from LocationSource (the
// settings' place in the running app, the test's answer in tests), fixed when the request is
// made. The geocoder keeps itself alive until each of its requests is answered, so a caller may
// make one, ask and let go of it.
//
// Main thread only.
class Geocoder : public foundation::Object {
public:
    using CompletionHandler = std::function<void(const std::vector<Placemark>& placemarks,
                                                 const std::optional<LocationError>& error)>;

    static std::shared_ptr<Geocoder> make();

    // A null handler is allowed: the request is still made and answered.
    void reverseGeocodeLocation(const Location& location, CompletionHandler completion);
    // Whether a request is waiting for its answer.
    bool isGeocoding() const { return pending_ > 0; }

private:
    friend class foundation::Object;
    Geocoder() = default;

    int pending_ = 0;
};

}  // namespace location
