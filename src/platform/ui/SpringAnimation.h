#pragma once

#include <memory>
#include <string>

#include "ui/BasicAnimation.h"

namespace ui {

// A basic animation paced by a damped spring that settles at the end of its
// duration (view spring animations). Damping ratio 1 approaches without
// overshoot; smaller values overshoot and oscillate. The initial velocity is
// in "whole distances per second".
class SpringAnimation : public BasicAnimation {
public:
    static std::shared_ptr<SpringAnimation> make(std::string keyPath) {
        return std::shared_ptr<SpringAnimation>(new SpringAnimation(std::move(keyPath)));
    }

    std::shared_ptr<Animation> clone() const override {
        return std::shared_ptr<SpringAnimation>(new SpringAnimation(*this));
    }
    std::string kind() const override { return "spring"; }

    double dampingRatio() const { return damping_; }
    void setDampingRatio(double d) { damping_ = d; }
    double initialVelocity() const { return velocity_; }
    void setInitialVelocity(double v) { velocity_ = v; }

    std::string describe() const override;

protected:
    explicit SpringAnimation(std::string keyPath) : BasicAnimation(std::move(keyPath)) {}
    SpringAnimation(const SpringAnimation&) = default;
    double curve(double fraction) const override;

private:
    double damping_ = 1;
    double velocity_ = 0;
};

}  // namespace ui
