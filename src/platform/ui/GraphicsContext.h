#pragma once

#include <string>

#include "ui/AffineTransform.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Geometry.h"
#include "ui/Path.h"

namespace ui {

class Image;

// The drawing interface a view's drawRect draws through, with two
// implementations: RecordingContext (tests read back what was drawn) and
// CairoContext (pixels, used by the renderer).
//
// Like the platform's context it keeps a current path: moveTo/lineTo/...
// build it and drawPath (fillPath, strokePath) paints and then clears it.
// Colours, line width, cap, join, text mode, alpha, the transform and the
// clip are graphics state, saved and restored in pairs; a restore without a
// save is ignored. Coordinates are points, y grows downwards, and an arc's
// "clockwise" is clockwise on screen.
//
// While a view draws, its context is current(): the renderer pushes one
// before calling drawRect and pops it afterwards; outside drawing there is
// none (null).
class GraphicsContext {
public:
    enum class LineCap { Butt, Round, Square };
    enum class LineJoin { Miter, Round, Bevel };
    enum class DrawingMode { Fill, Stroke, FillStroke };
    enum class TextDrawingMode { Fill, Stroke, FillStroke, Invisible };

    virtual ~GraphicsContext();

    static GraphicsContext* current();
    static void push(GraphicsContext* context);
    static void pop();

    // --- state
    virtual void saveState() = 0;
    virtual void restoreState() = 0;
    virtual void setFillColor(const Color& color) = 0;
    virtual void setStrokeColor(const Color& color) = 0;
    virtual void setLineWidth(double width) = 0;
    virtual void setLineCap(LineCap cap) = 0;
    virtual void setLineJoin(LineJoin join) = 0;
    // Multiplies every later paint's alpha (0...1).
    virtual void setAlpha(double alpha) = 0;
    virtual void setTextDrawingMode(TextDrawingMode mode) = 0;
    virtual void concatTransform(const AffineTransform& t) = 0;
    void translate(double dx, double dy) { concatTransform(AffineTransform::makeTranslation(dx, dy)); }
    void scale(double sx, double sy) { concatTransform(AffineTransform::makeScale(sx, sy)); }
    // Intersects the clip with the path (non-zero winding).
    virtual void clipToPath(const Path& path) = 0;
    void clipToRect(const Rect& rect) { clipToPath(Path::rect(rect)); }

    // --- the current path
    void beginPath() { path_ = Path(); }
    void moveTo(Point p) { path_.moveTo(p); }
    void lineTo(Point p) { path_.lineTo(p); }
    void quadCurveTo(Point control, Point end) { path_.quadCurveTo(control, end); }
    void curveTo(Point c1, Point c2, Point end) { path_.curveTo(c1, c2, end); }
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
        path_.addArc(center, radius, startAngle, endAngle, clockwise);
    }
    void addArcToPoint(Point p1, Point p2, double radius) { path_.addArcToPoint(p1, p2, radius); }
    void addRect(const Rect& r) { path_.addRect(r); }
    void addRoundedRect(const Rect& r, double radius) { path_.addRoundedRect(r, radius); }
    void addEllipse(const Rect& r) { path_.addEllipse(r); }
    void addPath(const Path& p) { path_.addPath(p); }
    void closePath() { path_.closeSubpath(); }
    const Path& currentPath() const { return path_; }
    // Paints the current path and clears it (an empty path paints nothing).
    void drawPath(DrawingMode mode);
    void fillPath() { drawPath(DrawingMode::Fill); }
    void strokePath() { drawPath(DrawingMode::Stroke); }
    // Shortcuts that leave the current path alone.
    void fillRect(const Rect& r) { paintPath(Path::rect(r), DrawingMode::Fill); }
    void strokeRect(const Rect& r) { paintPath(Path::rect(r), DrawingMode::Stroke); }
    void fillEllipse(const Rect& r) { paintPath(Path::ellipse(r), DrawingMode::Fill); }

    // --- text and images
    // One line of text whose line box has its top-left at `origin` (the
    // baseline sits the font's ascender lower), in the current text mode:
    // filled with the fill colour, stroked with the stroke colour and width.
    virtual void drawText(const std::string& text, Point origin, const Font& font) = 0;
    // The image scaled into `rect` (cap insets honoured); a colour image fills it.
    virtual void drawImage(const Image& image, const Rect& rect) = 0;

protected:
    virtual void paintPath(const Path& path, DrawingMode mode) = 0;

private:
    Path path_;
};

}  // namespace ui
