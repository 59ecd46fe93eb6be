#pragma once

#include <string>

namespace location {

// Why a geocoding (or a fix) failed: a code to act on and a text for the debug log.
struct LocationError {
    enum class Code {
        Unknown,
        Network,   // the service could not be reached
        NoResult,  // the service knows no place there
    };

    Code code = Code::Unknown;
    std::string description;

    bool operator==(const LocationError&) const = default;
};

}  // namespace location
