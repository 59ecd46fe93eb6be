#pragma once

#include <vector>

#include "ui/Geometry.h"
#include "ui/Path.h"

namespace widgets {

// Drawing shortcuts for a view's drawing pass: each paints in the current
// graphics context (ui::GraphicsContext::current()) with its current colours
// and line width, and does nothing outside drawing. "Filled and stroked" is
// one paint of the path with both. Angles are radians; y grows downwards and
// clockwise is clockwise on screen.
class VJQuartz {
public:
    VJQuartz() = delete;

    // A straight line, stroked.
    static void drawLineFrom(ui::Point from, ui::Point to);
    // A polyline through the points in order, stroked.
    static void drawLines(const std::vector<ui::Point>& points);
    // The same path, filled and stroked.
    static void drawPolygon(const std::vector<ui::Point>& points);
    // A cubic curve, stroked.
    static void drawCurveFrom(ui::Point from, ui::Point to, ui::Point controlPoint1, ui::Point controlPoint2);
    // The rectangle, filled and stroked.
    static void drawRectangle(const ui::Rect& rect);
    // The rectangle with corners of the radius (pathwithFrame), filled and stroked.
    static void drawRectangle(const ui::Rect& rect, double radius);
    // A full circle from the top, closed, filled and stroked.
    static void drawCircleWithCenter(ui::Point center, double radius);
    // An arc, stroked.
    static void drawArcFromCenter(ui::Point center, double radius, double startAngle, double endAngle,
                                  bool clockwise);
    // Centre, arc and back to the centre, filled and stroked.
    static void drawSectorFromCenter(ui::Point center, double radius, double startAngle, double endAngle,
                                     bool clockwise);
    // The closed outline of the rectangle: four straight sides when the
    // radius is 0 or less, else straight sides joined by arcs of the radius
    // that turn at each corner point.
    static ui::Path pathwithFrame(const ui::Rect& frame, double radius);
};

}  // namespace widgets
