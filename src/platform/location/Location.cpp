/*
 * Distance and range checks for positions: distanceFrom uses the haversine formula over a
 * spherical earth, and isValid rejects non-finite or out-of-range degrees.
 */
#include "location/Location.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace location {

namespace {
constexpr double kEarthMeanRadius = 6371008.8;  // metres

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
}  // namespace

double Location::distanceFrom(const Location& other) const {
    // Haversine: well conditioned for the short distances a filter compares.
    const double dLat = radians(other.latitude - latitude);
    const double dLon = radians(other.longitude - longitude);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(radians(latitude)) * std::cos(radians(other.latitude)) *
                         std::sin(dLon / 2) * std::sin(dLon / 2);
    // The clamp keeps rounding from pushing a just past 1 for near-antipodal points, where sqrt
    // then asin would give NaN; a = 1 gives asin(1) = pi/2, half the circumference.
    return 2 * kEarthMeanRadius * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

bool Location::isValid() const {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
           std::abs(longitude) <= 180;
}

}  // namespace location
