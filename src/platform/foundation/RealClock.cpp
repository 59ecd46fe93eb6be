/*
 * now() counts seconds from steady_clock's epoch, so only its differences carry meaning; wallNow()
 * counts seconds since system_clock's epoch.
 */
#include "foundation/RealClock.h"

#include <chrono>

namespace foundation {

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::wallNow() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace foundation
