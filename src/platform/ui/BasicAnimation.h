#pragma once

#include <memory>
#include <string>

#include "ui/PropertyAnimation.h"

namespace ui {

// From one value to another. A missing `from` starts at the layer's model
// value (before the change for implicit and view animations, which always set
// it); a missing `to` ends at the model value; `by` is added to the start.
class BasicAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<BasicAnimation> make(std::string keyPath) {
        return std::shared_ptr<BasicAnimation>(new BasicAnimation(std::move(keyPath)));
    }

    std::shared_ptr<Animation> clone() const override {
        return std::shared_ptr<BasicAnimation>(new BasicAnimation(*this));
    }
    std::string kind() const override { return "basic"; }

    const AnimationValue& fromValue() const { return from_; }
    void setFromValue(AnimationValue v) { from_ = std::move(v); }
    const AnimationValue& toValue() const { return to_; }
    void setToValue(AnimationValue v) { to_ = std::move(v); }
    const AnimationValue& byValue() const { return by_; }
    void setByValue(AnimationValue v) { by_ = std::move(v); }

    std::optional<AnimationValue> valueAt(const std::string& keyPath, double localTime,
                                          const AnimationValue& model) const override;
    std::string describe() const override;

protected:
    explicit BasicAnimation(std::string keyPath) : PropertyAnimation(std::move(keyPath)) {}
    BasicAnimation(const BasicAnimation&) = default;

private:
    AnimationValue from_;
    AnimationValue to_;
    AnimationValue by_;
};

}  // namespace ui
