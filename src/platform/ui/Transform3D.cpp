/*
 * Builds and combines 4x4 matrices stored as sixteen named fields. The helpers copy them into a
 * row-major array so concat and inverted can index by row * 4 + column. Points are row vectors
 * multiplied on the left, which puts translation in the fourth row. apply and unapply treat a
 * point as lying in the z = 0 plane and use only the x, y and w rows and columns.
 */
#include "ui/Transform3D.h"

#include <array>
#include <cmath>

namespace ui {

namespace {

using M = std::array<double, 16>;

M toArray(const Transform3D& t) {
    return {t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24,
            t.m31, t.m32, t.m33, t.m34, t.m41, t.m42, t.m43, t.m44};
}

Transform3D fromArray(const M& m) {
    return {m[0], m[1], m[2],  m[3],  m[4],  m[5],  m[6],  m[7],
            m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]};
}

}  // namespace

Transform3D Transform3D::makeTranslation(double tx, double ty, double tz) {
    // Starts from identity and changes only the fourth row; translation (5, 0, 0) maps (1, 2) to
    // (6, 2).
    Transform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

Transform3D Transform3D::makeScale(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

// The axis is normalised first, so (0, 0, 2) gives the same rotation as (0, 0, 1). About z this
// sets m11 = cos, m12 = sin and m21 = -sin, so a quarter turn maps (1, 0) to (0, 1).
Transform3D Transform3D::makeRotation(double radians, double x, double y, double z) {
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len == 0) return {};
    x /= len;
    y /= len;
    z /= len;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double k = 1 - c;
    Transform3D t;
    t.m11 = k * x * x + c;
    t.m12 = k * x * y + s * z;
    t.m13 = k * x * z - s * y;
    t.m21 = k * x * y - s * z;
    t.m22 = k * y * y + c;
    t.m23 = k * y * z + s * x;
    t.m31 = k * x * z + s * y;
    t.m32 = k * y * z - s * x;
    t.m33 = k * z * z + c;
    return t;
}

// The affine a, b, c, d fill the x/y block and tx, ty the fourth row; z and w stay as in identity.
Transform3D Transform3D::makeAffine(const AffineTransform& a) {
    Transform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

// Row-major product this * then, so a row vector meets this first. Example: translation by 10
// concatenated with scale 2 maps x = 1 to (1 + 10) * 2 = 22.
Transform3D Transform3D::concat(const Transform3D& then) const {
    const M a = toArray(*this);
    const M b = toArray(then);
    M r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = sum;
        }
    }
    return fromArray(r);
}

// Reduces a copy of the matrix to identity while applying the same row operations to an identity
// matrix, which ends up as the inverse.
std::optional<Transform3D> Transform3D::inverted() const {
    // Gauss-Jordan elimination with partial pivoting.
    M a = toArray(*this);
    M inv = toArray(Transform3D{});
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r * 4 + col]) > std::fabs(a[pivot * 4 + col])) pivot = r;
        }
        // A best pivot whose magnitude is below 1e-12 counts as singular, as with a scale whose sz
        // is 0.
        if (std::fabs(a[pivot * 4 + col]) < 1e-12) return std::nullopt;
        // Rows are swapped in both matrices so the two sets of operations stay paired.
        if (pivot != col) {
            for (int j = 0; j < 4; ++j) {
                std::swap(a[col * 4 + j], a[pivot * 4 + j]);
                std::swap(inv[col * 4 + j], inv[pivot * 4 + j]);
            }
        }
        const double p = a[col * 4 + col];
        for (int j = 0; j < 4; ++j) {
            a[col * 4 + j] /= p;
            inv[col * 4 + j] /= p;
        }
        // Clears this column in every other row, above as well as below, so no back-substitution
        // is needed.
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const double f = a[r * 4 + col];
            if (f == 0) continue;
            for (int j = 0; j < 4; ++j) {
                a[r * 4 + j] -= f * a[col * 4 + j];
                inv[r * 4 + j] -= f * inv[col * 4 + j];
            }
        }
    }
    return fromArray(inv);
}

bool Transform3D::isAffine() const {
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 &&
           m34 == 0 && m43 == 0 && m44 == 1;
}

// z is 0, so only columns 1, 2 and 4 matter, and perspective set only in m34 leaves such points
// unchanged. When w is 0 the undivided x, y are returned.
Point Transform3D::apply(Point p) const {
    const double w = p.x * m14 + p.y * m24 + m44;
    const double x = p.x * m11 + p.y * m21 + m41;
    const double y = p.x * m12 + p.y * m22 + m42;
    if (w == 0) return {x, y};
    return {x / w, y / w};
}

std::optional<Point> Transform3D::unapply(Point p) const {
    // The z = 0 plane maps through the 3x3 homography of rows/columns 1, 2, 4.
    const double h[3][3] = {{m11, m12, m14}, {m21, m22, m24}, {m41, m42, m44}};
    // Determinant by cofactor expansion along the first row; a magnitude below 1e-12 counts as
    // singular.
    const double det = h[0][0] * (h[1][1] * h[2][2] - h[1][2] * h[2][1]) -
                       h[0][1] * (h[1][0] * h[2][2] - h[1][2] * h[2][0]) +
                       h[0][2] * (h[1][0] * h[2][1] - h[1][1] * h[2][0]);
    if (std::fabs(det) < 1e-12) return std::nullopt;
    double inv[3][3];
    // The adjugate divided by the determinant gives the 3x3 inverse.
    inv[0][0] = (h[1][1] * h[2][2] - h[1][2] * h[2][1]) / det;
    inv[0][1] = (h[0][2] * h[2][1] - h[0][1] * h[2][2]) / det;
    inv[0][2] = (h[0][1] * h[1][2] - h[0][2] * h[1][1]) / det;
    inv[1][0] = (h[1][2] * h[2][0] - h[1][0] * h[2][2]) / det;
    inv[1][1] = (h[0][0] * h[2][2] - h[0][2] * h[2][0]) / det;
    inv[1][2] = (h[0][2] * h[1][0] - h[0][0] * h[1][2]) / det;
    inv[2][0] = (h[1][0] * h[2][1] - h[1][1] * h[2][0]) / det;
    inv[2][1] = (h[0][1] * h[2][0] - h[0][0] * h[2][1]) / det;
    inv[2][2] = (h[0][0] * h[1][1] - h[0][1] * h[1][0]) / det;
    // The point is multiplied as a row vector by the inverse, then divided by its w; a w of 0
    // gives nullopt.
    const double x = p.x * inv[0][0] + p.y * inv[1][0] + inv[2][0];
    const double y = p.x * inv[0][1] + p.y * inv[1][1] + inv[2][1];
    const double w = p.x * inv[0][2] + p.y * inv[1][2] + inv[2][2];
    if (w == 0) return std::nullopt;
    return Point{x / w, y / w};
}

}  // namespace ui
