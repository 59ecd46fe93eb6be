#pragma once

#include <string>

namespace ui {

// An animation's pacing curve: a cubic Bezier from (0,0) to (1,1) through two
// control points. The named curves use the platform's control points.
class TimingFunction {
public:
    TimingFunction() = default;  // linear

    static TimingFunction linear() { return {"linear", 0, 0, 1, 1}; }
    static TimingFunction easeIn() { return {"easeIn", 0.42, 0, 1, 1}; }
    static TimingFunction easeOut() { return {"easeOut", 0, 0, 0.58, 1}; }
    static TimingFunction easeInEaseOut() { return {"easeInEaseOut", 0.42, 0, 0.58, 1}; }
    // The platform's default curve for implicit and view animations.
    static TimingFunction defaultCurve() { return {"default", 0.25, 0.1, 0.25, 1}; }
    static TimingFunction controlPoints(double c1x, double c1y, double c2x, double c2y) {
        return {"", c1x, c1y, c2x, c2y};
    }

    // Progress (0...1 in, mostly 0...1 out) at time fraction t.
    double evaluate(double t) const;

    const std::string& name() const { return name_; }
    double c1x() const { return c1x_; }
    double c1y() const { return c1y_; }
    double c2x() const { return c2x_; }
    double c2y() const { return c2y_; }
    // The name, or "(c1x,c1y,c2x,c2y)" for custom control points.
    std::string describe() const;

    bool operator==(const TimingFunction& o) const {
        return c1x_ == o.c1x_ && c1y_ == o.c1y_ && c2x_ == o.c2x_ && c2y_ == o.c2y_;
    }

private:
    TimingFunction(std::string name, double c1x, double c1y, double c2x, double c2y)
        : name_(std::move(name)), c1x_(c1x), c1y_(c1y), c2x_(c2x), c2y_(c2y) {}

    std::string name_ = "linear";
    double c1x_ = 0, c1y_ = 0, c2x_ = 1, c2y_ = 1;
};

}  // namespace ui
