#include "ui/SpringAnimation.h"

#include <algorithm>
#include <cmath>

#include "ui/DebugFormat.h"

namespace ui {

double SpringAnimation::curve(double f) const {
    if (f >= 1) return 1;
    if (f <= 0) return 0;
    // Time is scaled so the envelope has decayed to 0.1% at f = 1.
    const double zeta = std::clamp(damping_, 0.01, 1.0);
    const double omega = std::log(1000.0) / zeta;  // natural frequency in 1/duration units
    const double v0 = velocity_ * effectiveDuration();  // towards the target is positive
    const double x0 = -1;
    double x;
    if (zeta >= 1) {
        x = (x0 + (v0 + omega * x0) * f) * std::exp(-omega * f);
    } else {
        const double wd = omega * std::sqrt(1 - zeta * zeta);
        x = std::exp(-zeta * omega * f) *
            (x0 * std::cos(wd * f) + (v0 + zeta * omega * x0) / wd * std::sin(wd * f));
    }
    return 1 + x;
}

std::string SpringAnimation::describe() const {
    return BasicAnimation::describe() + " damping=" + DebugFormat::number(damping_) +
           " velocity=" + DebugFormat::number(velocity_);
}

}  // namespace ui
