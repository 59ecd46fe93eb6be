#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/AffineTransform.h"
#include "ui/Geometry.h"

namespace ui {

// A vector path (shape layers, shadow paths, key-frame motion paths). It only
// records its elements; nothing is rasterised here.
class Path {
public:
    enum class ElementType { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
    struct Element {
        ElementType type = ElementType::MoveTo;
        // MoveTo/LineTo: points[0]; QuadCurveTo: control, end; CurveTo: c1, c2, end.
        std::vector<Point> points;
        bool operator==(const Element&) const = default;
    };

    Path() = default;
    static Path rect(const Rect& r);
    static Path ellipse(const Rect& r);
    static Path roundedRect(const Rect& r, double cornerRadius);

    void moveTo(Point p);
    void lineTo(Point p);
    void quadCurveTo(Point control, Point end);
    void curveTo(Point c1, Point c2, Point end);
    void closeSubpath();
    void addRect(const Rect& r);
    void addEllipse(const Rect& r);
    void addRoundedRect(const Rect& r, double cornerRadius);
    // A circular arc as cubic segments; joins the current point with a line.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    // A circular arc of `radius` tangent to the lines current point -> p1 and
    // p1 -> p2, joined to the current point with a line. Without a current
    // point it only moves to p1; collinear points or radius 0 draw a line to p1.
    void addArcToPoint(Point p1, Point p2, double radius);
    void addPath(const Path& other);
    Path transformed(const AffineTransform& t) const;

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    std::optional<Point> currentPoint() const;
    // Box of all points, control points included (zero rect when empty).
    Rect boundingBox() const;
    // The point reached at `progress` (0...1), each drawn segment taking an
    // equal share: how a key-frame animation with a path moves.
    Point pointAtProgress(double progress) const;
    std::string describe() const;

    bool operator==(const Path&) const = default;

private:
    std::vector<Element> elements_;
};

}  // namespace ui
