/*
 * Blends and adds animation values and formats them for logs. Numeric kinds mix component by
 * component with a + (b − a) × t. Paths mix point by point only when their shapes match. Every
 * other case falls back to stepping from one value to the other.
 */
#include "ui/AnimationValue.h"

#include "ui/DebugFormat.h"

namespace ui {

namespace {

// t is not clamped: mixing 0 and 10 at t = 1.2 gives 12, which lets springs overshoot.
double mix(double a, double b, double t) { return a + (b - a) * t; }
Point mix(Point a, Point b, double t) { return {mix(a.x, b.x, t), mix(a.y, b.y, t)}; }
Size mix(Size a, Size b, double t) { return {mix(a.width, b.width, t), mix(a.height, b.height, t)}; }
Rect mix(const Rect& a, const Rect& b, double t) { return {mix(a.origin, b.origin, t), mix(a.size, b.size, t)}; }
Color mix(const Color& a, const Color& b, double t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
Transform3D mix(const Transform3D& a, const Transform3D& b, double t) {
    return {mix(a.m11, b.m11, t), mix(a.m12, b.m12, t), mix(a.m13, b.m13, t), mix(a.m14, b.m14, t),
            mix(a.m21, b.m21, t), mix(a.m22, b.m22, t), mix(a.m23, b.m23, t), mix(a.m24, b.m24, t),
            mix(a.m31, b.m31, t), mix(a.m32, b.m32, t), mix(a.m33, b.m33, t), mix(a.m34, b.m34, t),
            mix(a.m41, b.m41, t), mix(a.m42, b.m42, t), mix(a.m43, b.m43, t), mix(a.m44, b.m44, t)};
}

// Paths blend only when they have the same element count and each element pair has the same type
// and point count. Any mismatch returns nullopt, so interpolate steps instead.
std::optional<Path> mixPaths(const Path& a, const Path& b, double t) {
    const auto& ea = a.elements();
    const auto& eb = b.elements();
    if (ea.size() != eb.size()) return std::nullopt;
    Path out;
    for (size_t i = 0; i < ea.size(); ++i) {
        if (ea[i].type != eb[i].type || ea[i].points.size() != eb[i].points.size()) return std::nullopt;
        std::vector<Point> pts;
        for (size_t k = 0; k < ea[i].points.size(); ++k) pts.push_back(mix(ea[i].points[k], eb[i].points[k], t));
        // Replays the blended points through the builder call that matches the source element's
        // type.
        switch (ea[i].type) {
            case Path::ElementType::MoveTo: out.moveTo(pts[0]); break;
            case Path::ElementType::LineTo: out.lineTo(pts[0]); break;
            case Path::ElementType::QuadCurveTo: out.quadCurveTo(pts[0], pts[1]); break;
            case Path::ElementType::CurveTo: out.curveTo(pts[0], pts[1], pts[2]); break;
            case Path::ElementType::Close: out.closeSubpath(); break;
        }
    }
    return out;
}

}  // namespace

// The variant indices are compared first, so each std::get on b names the kind that a holds. Nil,
// objects, strings, mismatched paths and mismatched kinds fall through to the step.
AnimationValue AnimationValue::interpolate(const AnimationValue& a, const AnimationValue& b, double t) {
    if (a.v_.index() == b.v_.index()) {
        if (auto* x = std::get_if<double>(&a.v_)) return mix(*x, std::get<double>(b.v_), t);
        if (auto* x = std::get_if<Point>(&a.v_)) return mix(*x, std::get<Point>(b.v_), t);
        if (auto* x = std::get_if<Size>(&a.v_)) return mix(*x, std::get<Size>(b.v_), t);
        if (auto* x = std::get_if<Rect>(&a.v_)) return mix(*x, std::get<Rect>(b.v_), t);
        if (auto* x = std::get_if<Color>(&a.v_)) return mix(*x, std::get<Color>(b.v_), t);
        if (auto* x = std::get_if<Transform3D>(&a.v_)) return mix(*x, std::get<Transform3D>(b.v_), t);
        if (auto* x = std::get_if<Path>(&a.v_)) {
            if (auto p = mixPaths(*x, std::get<Path>(b.v_), t)) return *p;
        }
    }
    // The step fallback returns a until t reaches 1, then b. For example, a text value at t = 0.99
    // is still a.
    return t >= 1 ? b : a;
}

// Sums numbers, points and sizes of the same kind component by component, and concatenates
// transforms through concat. Any other kind, or two different kinds, returns b unchanged.
AnimationValue AnimationValue::add(const AnimationValue& a, const AnimationValue& b) {
    if (a.v_.index() == b.v_.index()) {
        if (auto* x = std::get_if<double>(&a.v_)) return *x + std::get<double>(b.v_);
        if (auto* x = std::get_if<Point>(&a.v_)) return *x + std::get<Point>(b.v_);
        if (auto* x = std::get_if<Size>(&a.v_)) {
            const Size y = std::get<Size>(b.v_);
            return Size{x->width + y.width, x->height + y.height};
        }
        if (auto* x = std::get_if<Transform3D>(&a.v_)) return x->concat(std::get<Transform3D>(b.v_));
    }
    return b;
}

// The visitor has one overload for each Storage alternative. An empty object pointer prints as
// nil, like the empty value, and texts are printed in quotes.
std::string AnimationValue::describe() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nil"; }
        std::string operator()(double d) const { return DebugFormat::number(d); }
        std::string operator()(Point p) const { return DebugFormat::point(p); }
        std::string operator()(Size s) const { return DebugFormat::size(s); }
        std::string operator()(const Rect& r) const { return DebugFormat::rect(r); }
        std::string operator()(const Color& c) const { return c.describe(); }
        std::string operator()(const Transform3D& t) const { return DebugFormat::transform(t); }
        std::string operator()(const Path& p) const { return "path(" + p.describe() + ")"; }
        std::string operator()(const Object& o) const { return o ? "<object>" : "nil"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(Visitor{}, v_);
}

}  // namespace ui
