#pragma once

#include <string>

namespace widgets {

// A place as the area picker fills it: the province in `state`, then `city` and `district`.
// The picker keeps one record of names and one of codes and changes both in place, so a
// holder of the shared record sees later wheel movements.
struct QJLocation {
    std::string country;
    std::string state;
    std::string city;
    std::string district;
    std::string street;
    double latitude = 0;
    double longitude = 0;
};

}  // namespace widgets
