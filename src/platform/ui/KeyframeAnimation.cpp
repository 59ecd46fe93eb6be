/*
 * Computes a keyframe animation's value at a local time. A path is sampled at the progress.
 * Otherwise the progress is placed between two key times, and the neighbouring values are
 * interpolated, or in discrete mode the earlier value is held.
 */
#include "ui/KeyframeAnimation.h"

#include <algorithm>

namespace ui {

std::vector<double> KeyframeAnimation::effectiveKeyTimes() const {
    const size_t n = values_.size();
    if (keyTimes_.size() == n) return keyTimes_;
    std::vector<double> times(n);
    for (size_t i = 0; i < n; ++i) {
        if (mode_ == CalculationMode::Discrete) {
            // Discrete mode spaces n values over n equal steps, so each value holds for the same
            // share of time: 4 values give times 0, 0.25, 0.5 and 0.75.
            times[i] = static_cast<double>(i) / static_cast<double>(n);
        } else {
            // The other modes put the first value at 0 and the last at 1: 3 values give 0, 0.5 and
            // 1, and a single value sits at 0.
            times[i] = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
        }
    }
    return times;
}

std::optional<AnimationValue> KeyframeAnimation::valueAt(const std::string& keyPath, double localTime,
                                                         const AnimationValue& model) const {
    if (!animatesKeyPath(keyPath)) return std::nullopt;
    const auto progress = progressAt(localTime);
    if (!progress) return std::nullopt;
    const double p = *progress;
    if (path_) return AnimationValue(path_->pointAtProgress(p));
    if (values_.empty()) return model;
    const auto times = effectiveKeyTimes();
    // Finds the last key time at or before p. With times 0, 0.5 and 1 and p = 0.7, i becomes 1,
    // and below f = (0.7 - 0.5) / 0.5 = 0.4 between values 1 and 2.
    size_t i = 0;
    while (i + 1 < times.size() && times[i + 1] <= p) ++i;
    if (mode_ == CalculationMode::Discrete || i + 1 >= values_.size() || p <= times[i]) {
        return values_[i];
    }
    const double span = times[i + 1] - times[i];
    // A zero-length span, from two equal key times, jumps straight to the later value.
    double f = span > 0 ? (p - times[i]) / span : 1;
    if (i < timings_.size()) f = timings_[i].evaluate(f);
    return AnimationValue::interpolate(values_[i], values_[i + 1], f);
}

std::string KeyframeAnimation::describe() const {
    std::string out = PropertyAnimation::describe();
    if (path_) return out + " path=" + path_->describe();
    out += " values=[";
    for (size_t i = 0; i < values_.size(); ++i) out += (i ? ", " : "") + values_[i].describe();
    out += "]";
    return out;
}

}  // namespace ui
