#pragma once

#include "foundation/Clock.h"

namespace foundation {

// The machine's clocks: steady_clock for now(), system_clock for wallNow().
class RealClock : public Clock {
public:
    double now() const override;
    double wallNow() const override;
};

}  // namespace foundation
