#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/GraphicsContext.h"

namespace ui {

// A context that draws nothing and records every paint with the graphics
// state in force, so a test can read back what a drawRect drew. Paths are
// kept in the drawing's own coordinates; `transform` is the transform that
// was current (identity unless the drawing translated, scaled or concatenated).
class RecordingContext : public GraphicsContext {
public:
    struct State {
        Color fillColor = Color::black();
        Color strokeColor = Color::black();
        double lineWidth = 1;
        LineCap lineCap = LineCap::Butt;
        LineJoin lineJoin = LineJoin::Miter;
        double alpha = 1;
        TextDrawingMode textMode = TextDrawingMode::Fill;
        AffineTransform transform;
        std::vector<Path> clips;
    };
    struct Operation {
        enum class Kind { Path, Text, Image };
        Kind kind = Kind::Path;
        DrawingMode mode = DrawingMode::Fill;  // paths
        Path path;
        std::string text;  // text; an image's describe()
        Point origin;      // text
        std::optional<Font> font;
        Rect rect;         // images
        State state;
    };

    const std::vector<Operation>& operations() const { return operations_; }
    const State& state() const { return states_.back(); }
    void clear() { operations_.clear(); }
    // One line per operation, e.g. "fill #FF0000 M0 0 L10 0 Z",
    // "stroke #000000 w2 round/round ...", "text fill \"Hi\" at 4,5 System 15",
    // "image avatar in (0,0,10,10)".
    std::vector<std::string> describe() const;

    void saveState() override;
    void restoreState() override;
    void setFillColor(const Color& color) override { states_.back().fillColor = color; }
    void setStrokeColor(const Color& color) override { states_.back().strokeColor = color; }
    void setLineWidth(double width) override { states_.back().lineWidth = width; }
    void setLineCap(LineCap cap) override { states_.back().lineCap = cap; }
    void setLineJoin(LineJoin join) override { states_.back().lineJoin = join; }
    void setAlpha(double alpha) override { states_.back().alpha = alpha; }
    void setTextDrawingMode(TextDrawingMode mode) override { states_.back().textMode = mode; }
    void concatTransform(const AffineTransform& t) override;
    void clipToPath(const Path& path) override { states_.back().clips.push_back(path.transformed(state().transform)); }
    void drawText(const std::string& text, Point origin, const Font& font) override;
    void drawImage(const Image& image, const Rect& rect) override;

protected:
    void paintPath(const Path& path, DrawingMode mode) override;

private:
    std::vector<State> states_{State{}};
    std::vector<Operation> operations_;
};

}  // namespace ui
