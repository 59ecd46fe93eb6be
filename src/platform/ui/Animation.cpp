/*
 * Computes an animation's timing. The active span comes from its duration, its reversal and its
 * repeat count. The eased progress at a local time follows the fill mode before the start and
 * after the end, and describe builds a one-line summary for logs.
 */
#include "ui/Animation.h"

#include <cmath>

#include "ui/DebugFormat.h"

namespace ui {

// A repeat count below 1 counts as one cycle. For example, 0.3 s with autoreverse and a repeat
// count of 2 gives 0.3 × 2 × 2 = 1.2 s. An infinite repeat count returns kInfinity before any
// multiplying.
double Animation::activeDuration() const {
    const double cycles = std::max(1.0, repeatCount_);
    if (std::isinf(cycles)) return kInfinity;
    return effectiveDuration() * (autoreverses_ ? 2 : 1) * cycles;
}

std::optional<double> Animation::progressAt(double t) const {
    const double active = activeDuration();
    const bool backwards = fillMode_ == FillMode::Backwards || fillMode_ == FillMode::Both;
    const bool forwards = fillMode_ == FillMode::Forwards || fillMode_ == FillMode::Both;
    if (t < 0) {
        if (!backwards) return std::nullopt;
        t = 0;
    }
    if (t >= active) {
        if (!forwards) return std::nullopt;
        t = active;
    }
    const double d = effectiveDuration();
    const double period = d * (autoreverses_ ? 2 : 1);
    double inPeriod = std::fmod(t, period);
    // The very end of the active time shows the final state, not the start of a new cycle.
    if (inPeriod == 0 && t > 0) inPeriod = period;
    double fraction;
    if (autoreverses_) {
        // With autoreverse, the first half of the period runs forward and the second half runs
        // back. For example, with d = 0.3 and inPeriod = 0.45 the fraction is (0.6 − 0.45) / 0.3 =
        // 0.5.
        fraction = inPeriod <= d ? inPeriod / d : (period - inPeriod) / d;
    } else {
        fraction = inPeriod / d;
    }
    // The clamp keeps the value passed to the timing or spring curve within 0...1.
    return curve(std::clamp(fraction, 0.0, 1.0));
}

std::string Animation::describe() const {
    std::string out = kind() + " duration=" + DebugFormat::number(effectiveDuration());
    if (beginTime_ != 0) out += " begin=" + DebugFormat::number(beginTime_);
    if (repeatCount_ != 0) out += " repeat=" + DebugFormat::number(repeatCount_);
    if (autoreverses_) out += " autoreverses";
    out += " timing=" + timing_.describe();
    return out;
}

}  // namespace ui
