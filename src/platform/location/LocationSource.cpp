/*
 * Holds the process-wide location source and answers managers and geocoders either from the
 * settings, read again at each call, or from test overrides. Started managers are kept in a weak
 * list, so injected fixes go only to the ones still held. A geocoding answer comes from the
 * override when one is set, else from the three place-name settings.
 */
#include "location/LocationSource.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "foundation/Settings.h"
#include "location/LocationManager.h"

namespace location {

namespace {

std::unique_ptr<LocationSource>& instanceSlot() {
    static std::unique_ptr<LocationSource> instance;
    return instance;
}

std::optional<std::string> placeName(const char* key) {
    std::string value = foundation::Settings::shared().get(key);
    // An empty setting counts as absent, so a Placemark built from the settings never carries an
    // empty name.
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace

LocationSource& LocationSource::shared() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<LocationSource>();
    return *slot;
}

void LocationSource::resetShared() {
    instanceSlot() = std::make_unique<LocationSource>();
    // A start-over is for tests: the fresh source records.
    instanceSlot()->setRecording(true);
}

LocationSource::LocationSource() = default;
LocationSource::~LocationSource() = default;

std::optional<Location> LocationSource::configuredFix() {
    const auto& settings = foundation::Settings::shared();
    // NaN for an unset key makes isValid fail, so a missing coordinate turns services off rather
    // than giving a fix at 0,0.
    constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
    const Location fix{settings.getDouble("location.latitude", kUnset),
                       settings.getDouble("location.longitude", kUnset)};
    if (!fix.isValid()) return std::nullopt;
    return fix;
}

LocationSource::GeocodeAnswer LocationSource::configuredAnswer(const Location& location) {
    Placemark place{location, placeName("location.province"), placeName("location.city"),
                    placeName("location.district")};
    if (!place.administrativeArea && !place.locality && !place.subLocality) {
        return GeocodeAnswer::failed(
            {LocationError::Code::NoResult, "No place is known at this position."});
    }
    return GeocodeAnswer::found({std::move(place)});
}

bool LocationSource::servicesEnabled() const {
    if (servicesOverride_) return *servicesOverride_;
    return configuredFix().has_value();
}

void LocationSource::managerStarted(const std::shared_ptr<LocationManager>& manager) {
    // Only a manager that add accepts receives the settings' fix, once for this start.
    if (!manager || !updating_.add(manager)) return;
    if (auto fix = configuredFix()) manager->deliverLater({*fix});
}

void LocationSource::managerStopped(const LocationManager* manager) {
    updating_.remove(manager);
}

LocationSource::GeocodeAnswer LocationSource::answerGeocode(const Location& location) {
    if (recording_) geocodeRequests_.push_back(location);
    if (answerOverride_) return *answerOverride_;
    return configuredAnswer(location);
}

std::size_t LocationSource::injectLocations(std::vector<Location> locations) {
    if (locations.empty() || !servicesEnabled()) return 0;
    // The managers are snapshotted first and the return is their count, whether or not each then
    // takes the update (deliverLater ignores it when not updating).
    const auto managers = updating_.snapshot();
    for (const auto& manager : managers) manager->deliverLater(locations);
    return managers.size();
}

}  // namespace location
