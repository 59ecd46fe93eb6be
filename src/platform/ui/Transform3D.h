#pragma once

#include <optional>

#include "ui/AffineTransform.h"
#include "ui/Geometry.h"

namespace ui {

// A 4x4 layer transform in the platform's row-vector convention: a point is
// the row (x, y, z, 1) multiplied by the matrix, so the translation sits in
// m41..m43 and perspective goes into m34 (typically -1/distance).
// `t1.concat(t2)` applies t1 first, then t2; `translated`, `scaled` and
// `rotated` prepend their step, like the platform's functions.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    bool operator==(const Transform3D&) const = default;

    static Transform3D identity() { return {}; }
    static Transform3D makeTranslation(double tx, double ty, double tz);
    static Transform3D makeScale(double sx, double sy, double sz);
    // Rotation by `radians` about the axis (x, y, z); a zero axis gives identity.
    static Transform3D makeRotation(double radians, double x, double y, double z);
    static Transform3D makeAffine(const AffineTransform& t);

    Transform3D concat(const Transform3D& then) const;
    Transform3D translated(double tx, double ty, double tz) const {
        return makeTranslation(tx, ty, tz).concat(*this);
    }
    Transform3D scaled(double sx, double sy, double sz) const {
        return makeScale(sx, sy, sz).concat(*this);
    }
    Transform3D rotated(double radians, double x, double y, double z) const {
        return makeRotation(radians, x, y, z).concat(*this);
    }
    // Full 4x4 inverse; nullopt when singular.
    std::optional<Transform3D> inverted() const;

    bool isIdentity() const { return *this == Transform3D{}; }
    // True when the matrix only holds a 2D affine part.
    bool isAffine() const;
    AffineTransform affine() const { return {m11, m12, m21, m22, m41, m42}; }

    // The translation read back from the matrix.
    double translationX() const { return m41; }
    double translationY() const { return m42; }
    double translationZ() const { return m43; }

    // Maps a point of the z = 0 plane, with the perspective divide.
    Point apply(Point p) const;
    // Inverse of apply() for points of the z = 0 plane; nullopt when singular.
    std::optional<Point> unapply(Point p) const;
};

}  // namespace ui
