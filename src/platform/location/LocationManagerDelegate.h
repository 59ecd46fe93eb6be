#pragma once

#include <vector>

#include "location/Location.h"

namespace location {

class LocationManager;

// Receives a location manager's updates (the manager holds it weakly).
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;

    // One update: the fixes since the last one, oldest first (the last is the current
    // position); never empty.
    virtual void locationManagerDidUpdateLocations(LocationManager& manager,
                                                   const std::vector<Location>& locations) = 0;
};

}  // namespace location
