/*
 * Builds rotation transforms and composes, inverts and applies 2D affine transforms stored as six
 * row-vector coefficients.
 */
#include "ui/AffineTransform.h"

#include <cmath>

namespace ui {

AffineTransform AffineTransform::makeRotation(double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // In this convention, a rotation of pi/2 maps the point (1, 0) to (0, 1).
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // A row-vector product: this transform's translation also passes through t's linear part
    // before t's own translation is added.
    return {a * t.a + b * t.c,           a * t.b + b * t.d,
            c * t.a + d * t.c,           c * t.b + d * t.d,
            tx * t.a + ty * t.c + t.tx,  tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverted() const {
    const double det = a * d - b * c;
    // A NaN or infinite determinant is handled like a zero one. For example, makeScale(2, 4) has
    // determinant 8 and inverts to {0.5, 0, 0, 0.25, 0, 0}.
    if (det == 0 || !std::isfinite(det)) return *this;
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect AffineTransform::apply(const Rect& r) const {
    return r.mappedBoundingBox([this](Point p) { return apply(p); });
}

}  // namespace ui
