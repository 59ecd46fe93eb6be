#pragma once

namespace location {

// A position on the earth in decimal degrees (WGS 84): latitude north positive, longitude east
// positive.
struct Location {
    double latitude = 0;
    double longitude = 0;

    // The great-circle distance to `other` in metres, over a sphere of the earth's mean radius:
    // close enough for a distance filter of tens of metres and more.
    double distanceFrom(const Location& other) const;

    // Whether both coordinates are finite and in range (latitude within ±90, longitude within
    // ±180).
    bool isValid() const;

    bool operator==(const Location&) const = default;
};

}  // namespace location
