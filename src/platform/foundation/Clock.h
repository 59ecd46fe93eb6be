#pragma once

namespace foundation {

// Source of time for the main run loop. Two readings:
//  - now():     monotonic seconds; drives timers, delays and display links.
//  - wallNow(): seconds since the Unix epoch; the date the user sees. It keeps
//               moving while the loop is stalled (app in the background), so
//               code that measures elapsed time by dates stays truthful.
// Implementations must be safe to read from any thread.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual double wallNow() const = 0;
};

}  // namespace foundation
