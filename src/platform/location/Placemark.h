#pragma once

#include <optional>
#include <string>

#include "location/Location.h"

namespace location {

// What reverse geocoding says about a position. A name the service does not know is absent,
// which is not the same as an empty name.
struct Placemark {
    Location location;
    std::optional<std::string> administrativeArea;  // province or state
    std::optional<std::string> locality;            // city
    std::optional<std::string> subLocality;         // district

    bool operator==(const Placemark&) const = default;
};

}  // namespace location
