#pragma once

#include <algorithm>
#include <cmath>

namespace ui {

// Plane geometry in points. Every field is a double and nothing here rounds or
// casts to an integer: huge values (FLT_MAX as an offset) and fractions pass
// through unchanged.

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator*(double f) const { return {x * f, y * f}; }
};

struct Size {
    double width = 0;
    double height = 0;

    bool operator==(const Size&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    bool operator==(const EdgeInsets&) const = default;
};

// A rectangle; a negative width or height is allowed and every accessor reads
// the standardized form, as the platform's rectangle functions do.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    bool operator==(const Rect&) const = default;

    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double midX() const { return origin.x + size.width / 2; }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return std::fabs(size.width); }
    double height() const { return std::fabs(size.height); }
    Point center() const { return {midX(), midY()}; }

    Rect standardized() const { return {minX(), minY(), width(), height()}; }
    bool isEmpty() const { return size.width == 0 || size.height == 0; }

    // Half-open: the max edges are outside.
    bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    bool contains(const Rect& r) const {
        return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() &&
               r.maxY() <= maxY();
    }
    bool intersects(const Rect& r) const {
        return r.minX() < maxX() && r.maxX() > minX() && r.minY() < maxY() && r.maxY() > minY();
    }
    // The common part; a zero rectangle at the origin when there is none.
    Rect intersection(const Rect& r) const {
        if (!intersects(r)) return {};
        const double x0 = std::max(minX(), r.minX());
        const double y0 = std::max(minY(), r.minY());
        return {x0, y0, std::min(maxX(), r.maxX()) - x0, std::min(maxY(), r.maxY()) - y0};
    }
    Rect unionWith(const Rect& r) const {
        const double x0 = std::min(minX(), r.minX());
        const double y0 = std::min(minY(), r.minY());
        return {x0, y0, std::max(maxX(), r.maxX()) - x0, std::max(maxY(), r.maxY()) - y0};
    }
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    Rect insetBy(double dx, double dy) const {
        const Rect s = standardized();
        return {s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy};
    }
    Rect inset(const EdgeInsets& e) const {
        const Rect s = standardized();
        return {s.origin.x + e.left, s.origin.y + e.top, s.size.width - e.left - e.right,
                s.size.height - e.top - e.bottom};
    }
    // The smallest rectangle holding the four corners after `map` (a point
    // transform), as transformed and converted rectangles are reported.
    template <class F>
    Rect mappedBoundingBox(F&& map) const {
        const Rect s = standardized();
        const Point c[4] = {map(Point{s.minX(), s.minY()}), map(Point{s.maxX(), s.minY()}),
                            map(Point{s.minX(), s.maxY()}), map(Point{s.maxX(), s.maxY()})};
        double x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
        for (const auto& q : c) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace ui
