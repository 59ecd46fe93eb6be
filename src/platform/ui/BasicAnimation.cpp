/*
 * Gives a basic animation's value at a local time by filling its missing endpoints from the model
 * value and interpolating between them at the animation's progress.
 */
#include "ui/BasicAnimation.h"

namespace ui {

std::optional<AnimationValue> BasicAnimation::valueAt(const std::string& keyPath, double localTime,
                                                      const AnimationValue& model) const {
    if (!animatesKeyPath(keyPath)) return std::nullopt;
    const auto progress = progressAt(localTime);
    if (!progress) return std::nullopt;
    AnimationValue from = from_;
    AnimationValue to = to_;
    if (from.isNull()) from = model;
    // An explicit `to` beats `by`. Example: with `from` unset, `by` 10 and model 5, `from` becomes
    // 5 and `to` becomes add(5, 10).
    if (to.isNull()) to = by_.isNull() ? model : AnimationValue::add(from, by_);
    return AnimationValue::interpolate(from, to, *progress);
}

std::string BasicAnimation::describe() const {
    std::string out = PropertyAnimation::describe();
    if (!from_.isNull()) out += " from=" + from_.describe();
    if (!to_.isNull()) out += " to=" + to_.describe();
    if (!by_.isNull()) out += " by=" + by_.describe();
    return out;
}

}  // namespace ui
