/*
 * Clones a group deeply, so the stored copy shares no children with the caller's group. A key path
 * counts as animated when any child animates it. Its value comes from running the matching
 * children in order, each one starting from the previous child's result or from the model value.
 */
#include "ui/AnimationGroup.h"

#include <cmath>

namespace ui {

std::shared_ptr<Animation> AnimationGroup::clone() const {
    auto copy = std::shared_ptr<AnimationGroup>(new AnimationGroup(*this));
    for (auto& a : copy->animations_) {
        if (a) a = a->clone();
    }
    return copy;
}

bool AnimationGroup::animatesKeyPath(const std::string& keyPath) const {
    for (const auto& a : animations_) {
        if (a && a->animatesKeyPath(keyPath)) return true;
    }
    return false;
}

std::optional<AnimationValue> AnimationGroup::valueAt(const std::string& keyPath, double localTime,
                                                      const AnimationValue& model) const {
    // The group's own progress decides whether it has an effect at all; the
    // children see the group's local time within the current cycle.
    if (!progressAt(localTime)) return std::nullopt;
    const double d = effectiveDuration();
    // Local time is clamped to the active span and folded into one group duration. An exact
    // multiple maps to the cycle end rather than 0: with d = 0.5, t = 1.0 becomes 0.5.
    double t = std::clamp(localTime, 0.0, activeDuration());
    if (!std::isinf(t) && t > 0) {
        t = std::fmod(t, d);
        if (t == 0) t = d;
    }
    std::optional<AnimationValue> result;
    for (const auto& a : animations_) {
        if (!a || !a->animatesKeyPath(keyPath)) continue;
        const double childTime = t - a->beginTime();
        // Each child's time is capped at the group's end minus the child's begin time, so the
        // group's duration cuts the child off.
        if (auto v = a->valueAt(keyPath, std::min(childTime, d - a->beginTime()), result ? *result : model)) {
            result = v;
        }
    }
    return result;
}

std::string AnimationGroup::describe() const {
    std::string out = Animation::describe() + " {";
    for (size_t i = 0; i < animations_.size(); ++i) {
        out += (i ? "; " : "") + (animations_[i] ? animations_[i]->describe() : std::string("null"));
    }
    return out + "}";
}

}  // namespace ui
