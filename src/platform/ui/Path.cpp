/*
 * Builds vector paths as a flat list of elements (move, line, quadratic, cubic, close) and answers
 * geometric questions about them. The builders keep a path well formed by turning a first line or
 * curve into a move when there is no current point. The shape helpers (rect, ellipse, rounded
 * rect, arcs) are all built from moveTo, lineTo, curveTo and closeSubpath. currentPoint is worked
 * out again from the element list on each call rather than cached, so every builder sees the
 * elements appended so far. boundingBox, pointAtProgress and describe only read the elements, and
 * transformed returns a mapped copy.
 */
#include "ui/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/DebugFormat.h"

namespace ui {

Path Path::rect(const Rect& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::ellipse(const Rect& r) {
    Path p;
    p.addEllipse(r);
    return p;
}

Path Path::roundedRect(const Rect& r, double cornerRadius) {
    Path p;
    p.addRoundedRect(r, cornerRadius);
    return p;
}

void Path::moveTo(Point p) { elements_.push_back({ElementType::MoveTo, {p}}); }

// With no current point a line has nowhere to start, so it opens a subpath at p instead.
void Path::lineTo(Point p) {
    if (!currentPoint()) {
        moveTo(p);
        return;
    }
    elements_.push_back({ElementType::LineTo, {p}});
}

// Without a current point a subpath is opened at the control point so the curve has a start;
// curveTo does the same with c1.
void Path::quadCurveTo(Point control, Point end) {
    if (!currentPoint()) moveTo(control);
    elements_.push_back({ElementType::QuadCurveTo, {control, end}});
}

void Path::curveTo(Point c1, Point c2, Point end) {
    if (!currentPoint()) moveTo(c1);
    elements_.push_back({ElementType::CurveTo, {c1, c2, end}});
}

// A close on an empty path is dropped.
void Path::closeSubpath() {
    if (!elements_.empty()) elements_.push_back({ElementType::Close, {}});
}

// Standardizing first means a rect with negative width or height gives the same four corners as
// its positive form.
void Path::addRect(const Rect& rIn) {
    const Rect r = rIn.standardized();
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    closeSubpath();
}

// Four quarter arcs that start at the right-hand point (cx + rx, cy) and pass (cx, cy + ry), (cx -
// rx, cy) and (cx, cy - ry) before returning; in y-down coordinates that runs through the bottom
// first.
void Path::addEllipse(const Rect& rIn) {
    const Rect r = rIn.standardized();
    const double k = 0.5522847498;  // cubic approximation of a quarter circle
    const double rx = r.width() / 2, ry = r.height() / 2;
    const double cx = r.midX(), cy = r.midY();
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
    curveTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
    curveTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
    curveTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    closeSubpath();
}

void Path::addRoundedRect(const Rect& rIn, double radius) {
    const Rect r = rIn.standardized();
    // The radius can be at most half the shorter side, so opposite corners meet but never overlap:
    // a 100 x 40 rect asked for radius 30 gets 20, and a negative radius becomes 0 and falls back
    // to a plain rect.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius == 0) {
        addRect(r);
        return;
    }
    // k is the control-point offset for a quarter circle of this radius. The outline starts on the
    // top edge just past the top-left corner and goes round through the top-right, bottom-right
    // and bottom-left corners.
    const double k = 0.5522847498 * radius;
    moveTo({r.minX() + radius, r.minY()});
    lineTo({r.maxX() - radius, r.minY()});
    curveTo({r.maxX() - radius + k, r.minY()}, {r.maxX(), r.minY() + radius - k}, {r.maxX(), r.minY() + radius});
    lineTo({r.maxX(), r.maxY() - radius});
    curveTo({r.maxX(), r.maxY() - radius + k}, {r.maxX() - radius + k, r.maxY()}, {r.maxX() - radius, r.maxY()});
    lineTo({r.minX() + radius, r.maxY()});
    curveTo({r.minX() + radius - k, r.maxY()}, {r.minX(), r.maxY() - radius + k}, {r.minX(), r.maxY() - radius});
    lineTo({r.minX(), r.minY() + radius});
    curveTo({r.minX(), r.minY() + radius - k}, {r.minX() + radius - k, r.minY()}, {r.minX() + radius, r.minY()});
    closeSubpath();
}

void Path::addArc(Point c, double radius, double start, double end, bool clockwise) {
    // In the y-down view space "clockwise" means increasing angle.
    double sweep = end - start;
    const double full = 2 * std::numbers::pi;
    // The sweep is shifted by whole turns so its sign follows the direction: clockwise ends at 0
    // or more, counter-clockwise at 0 or less. Equal angles keep a sweep of 0 and give one
    // degenerate curve at the start point.
    if (clockwise) {
        while (sweep < 0) sweep += full;
    } else {
        while (sweep > 0) sweep -= full;
    }
    const Point first{c.x + radius * std::cos(start), c.y + radius * std::sin(start)};
    if (currentPoint()) {
        lineTo(first);
    } else {
        moveTo(first);
    }
    // The arc is cut into pieces of at most a quarter turn: start 0, end pi, clockwise gives a
    // sweep of pi, 2 pieces and a step of pi/2.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2))));
    const double step = sweep / pieces;
    // This is the control-length factor for a cubic circular arc. For a step of pi/2 it is 4/3 *
    // tan(pi/8), about 0.5523, the same constant as addEllipse. A negative step gives a negative
    // k, which turns the tangents for a counter-clockwise sweep.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a0 = start;
    for (int i = 0; i < pieces; ++i) {
        const double a1 = a0 + step;
        const Point p0{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)};
        const Point p1{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)};
        // Each control point lies on the circle's tangent at its end, (-sin a, cos a) scaled by k
        // * radius, so neighbouring pieces meet smoothly.
        curveTo({p0.x - k * radius * std::sin(a0), p0.y + k * radius * std::cos(a0)},
                {p1.x + k * radius * std::sin(a1), p1.y - k * radius * std::cos(a1)}, p1);
        a0 = a1;
    }
}

void Path::addArcToPoint(Point p1, Point p2, double radius) {
    const auto current = currentPoint();
    // Without a current point there is no first line for the arc to touch, so it only moves to p1
    // and p2 is ignored.
    if (!current) {
        moveTo(p1);
        return;
    }
    const Point p0 = *current;
    const Point d1 = p0 - p1, d2 = p2 - p1;
    const double l1 = std::hypot(d1.x, d1.y), l2 = std::hypot(d2.x, d2.y);
    // cross is the z component of (p1 - p0) x (p2 - p1). A value near zero compared with the leg
    // lengths means the three points are collinear.
    const double cross = (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
    // Degenerate input draws a straight line to the corner instead of an arc. Rejecting collinear
    // points also keeps u1 + u2 from cancelling out, so bl below is not zero.
    if (radius <= 0 || l1 == 0 || l2 == 0 || std::fabs(cross) < 1e-12 * l1 * l2) {
        lineTo(p1);
        return;
    }
    const Point u1 = d1 * (1 / l1), u2 = d2 * (1 / l2);
    // u1 points from the corner back toward the current point and u2 points toward p2, so angle is
    // the corner's opening angle.
    const double angle = std::acos(std::clamp(u1.x * u2.x + u1.y * u2.y, -1.0, 1.0));  // at p1
    // The tangent points sit radius / tan(angle/2) from the corner along each leg, and the centre
    // sits radius / sin(angle/2) along the bisector. For a right angle and radius 10 that is 10
    // along each leg and about 14.14 from the corner.
    const double tangent = radius / std::tan(angle / 2);
    // The arc runs from t1 to t2, so afterwards the current point is t2, not p1; addArc draws the
    // line from the current point to t1.
    const Point t1 = p1 + u1 * tangent, t2 = p1 + u2 * tangent;
    const Point bisector = u1 + u2;
    const double bl = std::hypot(bisector.x, bisector.y);
    const Point c = p1 + bisector * (radius / std::sin(angle / 2) / bl);
    // y grows downwards, so a positive cross product turns clockwise on screen.
    addArc(c, radius, std::atan2(t1.y - c.y, t1.x - c.x), std::atan2(t2.y - c.y, t2.x - c.x), cross > 0);
}

// Elements are copied as they are, with no line or move added between the two paths, so the
// appended path's own first element decides how it continues.
void Path::addPath(const Path& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

// Every point is mapped, control points included, which keeps curves exact under an affine
// transform.
Path Path::transformed(const AffineTransform& t) const {
    Path out = *this;
    for (auto& e : out.elements_) {
        for (auto& p : e.points) p = t.apply(p);
    }
    return out;
}

// Walks the whole element list on each call, so every builder call takes time that grows with the
// path length. An empty path gives nullopt.
std::optional<Point> Path::currentPoint() const {
    // After a close the current point is the start of that subpath.
    std::optional<Point> start;
    std::optional<Point> current;
    for (const auto& e : elements_) {
        if (e.type == ElementType::MoveTo) start = e.points[0];
        if (e.type == ElementType::Close) {
            current = start;
        } else {
            current = e.points.back();
        }
    }
    return current;
}

// The first point seeds all four extremes so the box is not stretched to include the origin.
Rect Path::boundingBox() const {
    bool any = false;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const auto& e : elements_) {
        for (const auto& p : e.points) {
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

Point Path::pointAtProgress(double progress) const {
    // The path is first flattened into drawn segments; a MoveTo only moves the pen and adds none.
    struct Segment {
        Point from;
        Point to;                  // closing lines: the subpath start
        const Element* element;    // null for a closing line
    };
    std::vector<Segment> segments;
    Point current{}, start{};
    for (const auto& e : elements_) {
        switch (e.type) {
            case ElementType::MoveTo:
                current = start = e.points[0];
                break;
            case ElementType::Close:
                // A close adds the line back to the subpath start only when that line has length.
                // A rect from addRect gives three lines plus this closing line, four segments.
                if (!(current == start)) segments.push_back({current, start, nullptr});
                current = start;
                break;
            default:
                segments.push_back({current, e.points.back(), &e});
                current = e.points.back();
        }
    }
    // With nothing drawn the result is the last moved-to point, or the zero point for an empty
    // path.
    if (segments.empty()) return current;
    progress = std::clamp(progress, 0.0, 1.0);
    // Each segment takes an equal share whatever its length. With 4 segments, progress 0.6 gives
    // scaled 2.4, which is segment 2 at t 0.4. Progress 1 gives scaled 4, clamped to segment 3 at
    // t 1, its end.
    const double scaled = progress * static_cast<double>(segments.size());
    const size_t index = std::min(segments.size() - 1, static_cast<size_t>(scaled));
    const double t = scaled - static_cast<double>(index);
    const Segment& s = segments[index];
    const Point p0 = s.from;
    const double u = 1 - t;
    // Lines, closing lines included, are interpolated linearly. Curves use the Bernstein form with
    // the segment's start as first point, so t is the curve parameter, not a share of the
    // distance.
    if (!s.element || s.element->type == ElementType::LineTo) {
        return {p0.x + (s.to.x - p0.x) * t, p0.y + (s.to.y - p0.y) * t};
    }
    const auto& pts = s.element->points;
    if (s.element->type == ElementType::QuadCurveTo) {
        return {u * u * p0.x + 2 * u * t * pts[0].x + t * t * pts[1].x,
                u * u * p0.y + 2 * u * t * pts[0].y + t * t * pts[1].y};
    }
    return {u * u * u * p0.x + 3 * u * u * t * pts[0].x + 3 * u * t * t * pts[1].x + t * t * t * pts[2].x,
            u * u * u * p0.y + 3 * u * u * t * pts[0].y + 3 * u * t * t * pts[1].y + t * t * t * pts[2].y};
}

// Each element becomes its letter followed by its points: x and y separated by a space, points by
// commas, elements by spaces. Close has no points and prints just Z.
std::string Path::describe() const {
    std::string out;
    for (const auto& e : elements_) {
        if (!out.empty()) out += ' ';
        switch (e.type) {
            case ElementType::MoveTo: out += "M"; break;
            case ElementType::LineTo: out += "L"; break;
            case ElementType::QuadCurveTo: out += "Q"; break;
            case ElementType::CurveTo: out += "C"; break;
            case ElementType::Close: out += "Z"; break;
        }
        for (size_t i = 0; i < e.points.size(); ++i) {
            out += i == 0 ? "" : ",";
            out += DebugFormat::number(e.points[i].x) + " " + DebugFormat::number(e.points[i].y);
        }
    }
    return out;
}

}  // namespace ui
