/*
 * Maps a time fraction to progress along a cubic Bezier. It finds the parameter t whose x equals
 * the input, using Newton steps and then bisection if those fail, and returns the curve's y at
 * that t.
 */
#include "ui/TimingFunction.h"

#include <algorithm>
#include <cmath>

#include "ui/DebugFormat.h"

namespace ui {

namespace {
double bezier(double a1, double a2, double t) {
    // Cubic Bezier with end points 0 and 1.
    const double u = 1 - t;
    return 3 * u * u * t * a1 + 3 * u * t * t * a2 + t * t * t;
}
double bezierSlope(double a1, double a2, double t) {
    const double u = 1 - t;
    return 3 * u * u * a1 + 6 * u * t * (a2 - a1) + 3 * t * t * (1 - a2);
}
}  // namespace

double TimingFunction::evaluate(double x) const {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // Equal control coordinates put every point of the curve on y = x, so no solve is needed.
    if (c1x_ == c1y_ && c2x_ == c2y_) return x;  // linear
    // Solve bezierX(t) = x: Newton steps, bisection as the fallback.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double err = bezier(c1x_, c2x_, t) - x;
        // For easeInEaseOut at x 0.5, t 0.5 already gives x 0.5, so y 0.5 is returned at once.
        if (std::fabs(err) < 1e-9) return bezier(c1y_, c2y_, t);
        const double slope = bezierSlope(c1x_, c2x_, t);
        if (std::fabs(slope) < 1e-9) break;
        t -= err / slope;
    }
    // Bisection moves lo up while the curve's x is below the target, and moves hi down otherwise.
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double v = bezier(c1x_, c2x_, t);
        if (std::fabs(v - x) < 1e-10) break;
        if (v < x) {
            lo = t;
        } else {
            hi = t;
        }
        t = (lo + hi) / 2;
    }
    return bezier(c1y_, c2y_, t);
}

std::string TimingFunction::describe() const {
    if (!name_.empty()) return name_;
    return "(" + DebugFormat::number(c1x_) + "," + DebugFormat::number(c1y_) + "," +
           DebugFormat::number(c2x_) + "," + DebugFormat::number(c2y_) + ")";
}

}  // namespace ui
