#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "ui/AnimationValue.h"
#include "ui/TimingFunction.h"

namespace ui {

// Base of layer animations. An animation is a description: adding it to a
// layer stores a copy (later changes to the caller's object do not affect the
// running one), and the layer keeps that copy readable until it ends, so tests
// can inspect what runs (key path, values, duration, timing) and ask for the
// value at a given time.
//
// Time: `beginTime` is on the main run loop's clock (RunLoop::main().now());
// 0 means "when added". Inside a group it is relative to the group's start.
// A duration of 0 means the default 0.25 s.
//
// didStop(finished): true when the animation ran its full time, false when it
// was removed early (removeAnimation, replaced by another animation under the
// same key, the layer removed from its superlayer or destroyed). The closure
// is held by the animation; what it captures stays alive until the animation
// has stopped.
class Animation {
public:
    enum class FillMode { Removed, Forwards, Backwards, Both };
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();
    static constexpr double kDefaultDuration = 0.25;

    virtual ~Animation() = default;
    virtual std::shared_ptr<Animation> clone() const = 0;
    // "basic", "spring", "keyframe", "group", "transition".
    virtual std::string kind() const = 0;

    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    double effectiveDuration() const { return duration_ > 0 ? duration_ : kDefaultDuration; }
    double beginTime() const { return beginTime_; }
    void setBeginTime(double t) { beginTime_ = t; }
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double n) { repeatCount_ = n; }
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool on) { autoreverses_ = on; }
    const TimingFunction& timingFunction() const { return timing_; }
    void setTimingFunction(TimingFunction t) { timing_ = std::move(t); }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool on) { removedOnCompletion_ = on; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode m) { fillMode_ = m; }

    void setDidStop(std::function<void(bool finished)> fn) { didStop_ = std::move(fn); }
    const std::function<void(bool)>& didStop() const { return didStop_; }

    // Time from start to end, repeats and reversals included (infinite when
    // repeating forever).
    double activeDuration() const;
    // Eased progress 0...1 of the current cycle at `localTime` seconds after
    // the start, or nullopt when the animation has no effect then (before its
    // start or after its end, unless filled).
    std::optional<double> progressAt(double localTime) const;

    // Whether this animation drives `keyPath`.
    virtual bool animatesKeyPath(const std::string& keyPath) const = 0;
    // The value this animation gives `keyPath` at `localTime` seconds after
    // its start; `model` is the layer's model value (the default end points).
    virtual std::optional<AnimationValue> valueAt(const std::string& keyPath, double localTime,
                                                  const AnimationValue& model) const = 0;
    // One line for logs and dumps.
    virtual std::string describe() const;

protected:
    Animation() = default;
    Animation(const Animation&) = default;
    // Maps the eased cycle fraction to a value; springs override the curve.
    virtual double curve(double linearFraction) const { return timing_.evaluate(linearFraction); }

private:
    double duration_ = 0;
    double beginTime_ = 0;
    double repeatCount_ = 0;
    bool autoreverses_ = false;
    TimingFunction timing_;
    bool removedOnCompletion_ = true;
    FillMode fillMode_ = FillMode::Removed;
    std::function<void(bool)> didStop_;
};

}  // namespace ui
