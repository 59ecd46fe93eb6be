#pragma once

#include "ui/Geometry.h"

namespace ui {

// A 2D affine transform in the platform's row-vector convention:
//   x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
// `t1.concat(t2)` applies t1 first, then t2. The `scaled`, `rotated` and
// `translated` helpers prepend their step (it applies before `*this`), as the
// platform's functions of the same purpose do.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    bool operator==(const AffineTransform&) const = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform makeRotation(double radians);
    static AffineTransform makeTranslation(double x, double y) { return {1, 0, 0, 1, x, y}; }

    AffineTransform concat(const AffineTransform& then) const;
    AffineTransform scaled(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
    AffineTransform rotated(double radians) const { return makeRotation(radians).concat(*this); }
    AffineTransform translated(double x, double y) const { return makeTranslation(x, y).concat(*this); }
    // The inverse; a singular transform (scale 0) is returned unchanged, as the
    // platform does.
    AffineTransform inverted() const;

    bool isIdentity() const { return *this == AffineTransform{}; }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // The bounding box of the transformed corners.
    Rect apply(const Rect& r) const;
};

}  // namespace ui
