/*
 * Stateless drawing helpers. Each one builds a ui::Path from its arguments and hands it to paint,
 * which draws it in the current graphics context. A stroke-only mode is used for open shapes, and
 * fill-and-stroke for closed ones. polyline builds the path shared by the line, lines and polygon
 * forms. pathwithFrame builds the rounded outline that the radius form of drawRectangle paints.
 */
#include "widgets/VJQuartz.h"

#include <numbers>

#include "ui/GraphicsContext.h"

namespace widgets {

namespace {

using Mode = ui::GraphicsContext::DrawingMode;

void paint(const ui::Path& path, Mode mode) {
    ui::GraphicsContext* context = ui::GraphicsContext::current();
    // No context exists outside a drawing pass, and an empty path has nothing to draw, so both
    // cases return quietly.
    if (!context || path.isEmpty()) return;
    // Beginning a new path drops any path already in the context, so only this one gets painted.
    context->beginPath();
    context->addPath(path);
    context->drawPath(mode);
}

ui::Path polyline(const std::vector<ui::Point>& points) {
    ui::Path path;
    for (size_t i = 0; i < points.size(); ++i) {
        // The first point starts the subpath and each later point adds a segment. A single point
        // gives a path with only a move.
        if (i == 0) path.moveTo(points[i]);
        else path.lineTo(points[i]);
    }
    return path;
}

}  // namespace

void VJQuartz::drawLineFrom(ui::Point from, ui::Point to) { paint(polyline({from, to}), Mode::Stroke); }

void VJQuartz::drawLines(const std::vector<ui::Point>& points) { paint(polyline(points), Mode::Stroke); }

void VJQuartz::drawPolygon(const std::vector<ui::Point>& points) { paint(polyline(points), Mode::FillStroke); }

void VJQuartz::drawCurveFrom(ui::Point from, ui::Point to, ui::Point controlPoint1, ui::Point controlPoint2) {
    ui::Path path;
    path.moveTo(from);
    path.curveTo(controlPoint1, controlPoint2, to);
    paint(path, Mode::Stroke);
}

void VJQuartz::drawRectangle(const ui::Rect& rect) { paint(ui::Path::rect(rect), Mode::FillStroke); }

void VJQuartz::drawRectangle(const ui::Rect& rect, double radius) {
    paint(pathwithFrame(rect, radius), Mode::FillStroke);
}

void VJQuartz::drawCircleWithCenter(ui::Point center, double radius) {
    constexpr double pi = std::numbers::pi;
    ui::Path path;
    // Since y grows downwards, -pi/2 points straight up, so the circle starts at the top. It
    // sweeps a full 2 pi to 3 pi/2.
    path.addArc(center, radius, -pi / 2, 3 * pi / 2, true);
    path.closeSubpath();
    paint(path, Mode::FillStroke);
}

void VJQuartz::drawArcFromCenter(ui::Point center, double radius, double startAngle, double endAngle,
                                 bool clockwise) {
    ui::Path path;
    path.addArc(center, radius, startAngle, endAngle, clockwise);
    paint(path, Mode::Stroke);
}

void VJQuartz::drawSectorFromCenter(ui::Point center, double radius, double startAngle, double endAngle,
                                    bool clockwise) {
    ui::Path path;
    // Starting at the centre joins the arc's start to the centre. closeSubpath then draws the
    // return radius, which makes a filled wedge.
    path.moveTo(center);
    path.addArc(center, radius, startAngle, endAngle, clockwise);
    path.closeSubpath();
    paint(path, Mode::FillStroke);
}

ui::Path VJQuartz::pathwithFrame(const ui::Rect& frame, double radius) {
    const double left = frame.minX(), top = frame.minY(), right = frame.maxX(), bottom = frame.maxY();
    ui::Path path;
    // A zero or negative radius gives a plain rectangle with square corners.
    if (radius <= 0) {
        path.moveTo({left, top});
        path.lineTo({right, top});
        path.lineTo({right, bottom});
        path.lineTo({left, bottom});
        path.closeSubpath();
        return path;
    }
    // The path starts at the middle of the top edge, so each addArcToPoint draws a straight run up
    // to a corner and then the turn. For example, frame (0,0,100,50) with radius 10 starts at
    // (50,0), runs to (90,0) and then arcs down towards (100,10).
    path.moveTo({frame.midX(), top});
    path.addArcToPoint({right, top}, {right, bottom}, radius);
    path.addArcToPoint({right, bottom}, {left, bottom}, radius);
    path.addArcToPoint({left, bottom}, {left, top}, radius);
    // The last turn ends on the top edge, and closeSubpath runs the line back to the start point.
    path.addArcToPoint({left, top}, {right, top}, radius);
    path.closeSubpath();
    return path;
}

}  // namespace widgets
