#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Path.h"
#include "ui/PropertyAnimation.h"

namespace ui {

// Through a list of values (optionally at given key times, 0...1 of the
// duration) or along a path (points; each path segment takes an equal share
// of the time). A path wins over values.
class KeyframeAnimation : public PropertyAnimation {
public:
    enum class CalculationMode { Linear, Discrete, Paced, Cubic };

    static std::shared_ptr<KeyframeAnimation> make(std::string keyPath) {
        return std::shared_ptr<KeyframeAnimation>(new KeyframeAnimation(std::move(keyPath)));
    }

    std::shared_ptr<Animation> clone() const override {
        return std::shared_ptr<KeyframeAnimation>(new KeyframeAnimation(*this));
    }
    std::string kind() const override { return "keyframe"; }

    const std::vector<AnimationValue>& values() const { return values_; }
    void setValues(std::vector<AnimationValue> v) { values_ = std::move(v); }
    // Empty: evenly spaced. A count that does not match the values is ignored
    // (evenly spaced then too).
    const std::vector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<double> t) { keyTimes_ = std::move(t); }
    const std::optional<Path>& path() const { return path_; }
    void setPath(std::optional<Path> p) { path_ = std::move(p); }
    CalculationMode calculationMode() const { return mode_; }
    void setCalculationMode(CalculationMode m) { mode_ = m; }
    // Per-segment pacing; when given, these replace the overall timing
    // function inside each segment.
    const std::vector<TimingFunction>& timingFunctions() const { return timings_; }
    void setTimingFunctions(std::vector<TimingFunction> t) { timings_ = std::move(t); }

    std::optional<AnimationValue> valueAt(const std::string& keyPath, double localTime,
                                          const AnimationValue& model) const override;
    std::string describe() const override;

protected:
    explicit KeyframeAnimation(std::string keyPath) : PropertyAnimation(std::move(keyPath)) {}
    KeyframeAnimation(const KeyframeAnimation&) = default;

private:
    std::vector<double> effectiveKeyTimes() const;

    std::vector<AnimationValue> values_;
    std::vector<double> keyTimes_;
    std::optional<Path> path_;
    CalculationMode mode_ = CalculationMode::Linear;
    std::vector<TimingFunction> timings_;
};

}  // namespace ui
