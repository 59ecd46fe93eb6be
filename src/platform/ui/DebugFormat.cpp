/*
 * Formats geometry values as short text, all through number(), which rounds to three decimals and
 * then trims the result.
 */
#include "ui/DebugFormat.h"

#include <cmath>
#include <cstdio>

namespace ui {

std::string DebugFormat::number(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Huge values use %.6g and return early, because the zero trimming below would eat exponent
    // digits such as the trailing 0 of "1e+20".
    if (std::fabs(v) >= 1e15) {
        char big[64];
        std::snprintf(big, sizeof big, "%.6g", v);
        return big;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // Tiny negatives round to "-0.000" and trim to "-0", which is shown as "0".
    if (s == "-0") s = "0";
    return s;
}

std::string DebugFormat::point(Point p) { return "(" + number(p.x) + " " + number(p.y) + ")"; }

std::string DebugFormat::size(Size s) {
    return "(" + number(s.width) + " " + number(s.height) + ")";
}

std::string DebugFormat::rect(const Rect& r) {
    return "(" + number(r.origin.x) + " " + number(r.origin.y) + "; " + number(r.size.width) +
           " " + number(r.size.height) + ")";
}

std::string DebugFormat::insets(const EdgeInsets& e) {
    return "{" + number(e.top) + " " + number(e.left) + " " + number(e.bottom) + " " +
           number(e.right) + "}";
}

std::string DebugFormat::affine(const AffineTransform& t) {
    return "[" + number(t.a) + " " + number(t.b) + " " + number(t.c) + " " + number(t.d) + " " +
           number(t.tx) + " " + number(t.ty) + "]";
}

std::string DebugFormat::transform(const Transform3D& t) {
    if (t.isAffine()) return affine(t.affine());
    const double m[16] = {t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24,
                          t.m31, t.m32, t.m33, t.m34, t.m41, t.m42, t.m43, t.m44};
    std::string out = "[";
    for (int i = 0; i < 16; ++i) {
        // A non-affine matrix prints row by row: four values per row, with rows split by "; ".
        if (i) out += (i % 4 == 0) ? "; " : " ";
        out += number(m[i]);
    }
    return out + "]";
}

}  // namespace ui
