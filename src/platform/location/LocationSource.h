#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/WeakList.h"
#include "location/Location.h"
#include "location/LocationError.h"
#include "location/Placemark.h"

namespace location {

class LocationManager;

// The device's side of location: whether location services are on, the fixes the updating
// managers receive and what reverse geocoding answers.
//
// The running app reads the settings at every call:
//   "location.latitude", "location.longitude"  the device's one fix, in decimal degrees.
//       Location services are on only while both hold a valid coordinate; unset (the compiled
//       default) or malformed, they are off. Every start of a manager receives this fix once.
//   "location.province", "location.city", "location.district"  the place every geocoding
//       answers (administrative area, locality, sub-locality; an empty one is absent). With
//       all three empty a geocoding fails with NoResult.
//
// Tests take over through the test controls: services on or off whatever the settings say,
// fixes handed to the managers updating now, and one answer for every geocoding.
//
// Main thread only.
class LocationSource {
public:
    struct GeocodeAnswer {
        std::vector<Placemark> placemarks;
        std::optional<LocationError> error;  // set: the answer is this error and no placemark

        static GeocodeAnswer found(std::vector<Placemark> placemarks) {
            return {std::move(placemarks), {}};
        }
        static GeocodeAnswer failed(LocationError error) { return {{}, std::move(error)}; }
    };

    static LocationSource& shared();
    // Tests: a fresh source (no overrides, nothing recorded, recording on). References obtained
    // from shared() earlier dangle; managers started on the old source receive nothing more
    // from it (updates already on their way still arrive).
    static void resetShared();

    LocationSource();
    ~LocationSource();
    LocationSource(const LocationSource&) = delete;
    LocationSource& operator=(const LocationSource&) = delete;

    bool servicesEnabled() const;

    // --- the layer's own calls
    // Registers an updating manager; in the running app it receives the settings' fix.
    void managerStarted(const std::shared_ptr<LocationManager>& manager);
    void managerStopped(const LocationManager* manager);
    // The answer to a reverse geocoding of `location` (recorded while recording is on).
    GeocodeAnswer answerGeocode(const Location& location);

    // --- test controls
    // On or off whatever the settings say; nullopt goes back to the settings. Switching off
    // does not stop the managers that are updating (as on a device, they hear nothing more).
    void setServicesEnabled(std::optional<bool> enabled) { servicesOverride_ = enabled; }
    // Hands `locations` (one update) to every manager updating now, which reports it on a
    // later turn; returns how many managers it went to. Nothing goes out with services off.
    std::size_t injectLocations(std::vector<Location> locations);
    std::size_t injectLocation(const Location& location) { return injectLocations({location}); }
    // The answer of every geocoding from now on; nullopt goes back to the settings.
    void setGeocodeAnswer(std::optional<GeocodeAnswer> answer) {
        answerOverride_ = std::move(answer);
    }
    std::size_t updatingManagerCount() const { return updating_.liveCount(); }

    // The positions geocoded, in order. Kept only while recording is on: off by default, so a
    // running app keeps no trail of where its user was.
    void setRecording(bool on) { recording_ = on; }
    bool isRecording() const { return recording_; }
    const std::vector<Location>& geocodeRequests() const { return geocodeRequests_; }
    void clearGeocodeRequests() { geocodeRequests_.clear(); }

private:
    // The settings' fix; nullopt when either coordinate is unset or not valid.
    static std::optional<Location> configuredFix();
    static GeocodeAnswer configuredAnswer(const Location& location);

    foundation::WeakList<LocationManager> updating_;
    std::optional<bool> servicesOverride_;
    std::optional<GeocodeAnswer> answerOverride_;
    bool recording_ = false;
    std::vector<Location> geocodeRequests_;
};

}  // namespace location
