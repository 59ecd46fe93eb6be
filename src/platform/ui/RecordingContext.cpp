/*
 * Records drawing calls instead of rendering them, so what was drawn can be read back as text. A
 * stack of states holds colours, line style, text mode, alpha and transform. Each recorded
 * operation copies its path, text or image description together with a snapshot of the top state,
 * so later state changes never alter earlier operations. describe turns the list into one line per
 * operation.
 */
#include "ui/RecordingContext.h"

#include "ui/DebugFormat.h"
#include "ui/Image.h"

namespace ui {

namespace {

const char* capName(GraphicsContext::LineCap c) {
    switch (c) {
        case GraphicsContext::LineCap::Butt: return "butt";
        case GraphicsContext::LineCap::Round: return "round";
        case GraphicsContext::LineCap::Square: return "square";
    }
    // Reached only for a value outside the enum, which prints as ?.
    return "?";
}

const char* joinName(GraphicsContext::LineJoin j) {
    switch (j) {
        case GraphicsContext::LineJoin::Miter: return "miter";
        case GraphicsContext::LineJoin::Round: return "round";
        case GraphicsContext::LineJoin::Bevel: return "bevel";
    }
    return "?";
}

const char* textModeName(GraphicsContext::TextDrawingMode m) {
    switch (m) {
        case GraphicsContext::TextDrawingMode::Fill: return "fill";
        case GraphicsContext::TextDrawingMode::Stroke: return "stroke";
        case GraphicsContext::TextDrawingMode::FillStroke: return "fill+stroke";
        case GraphicsContext::TextDrawingMode::Invisible: return "invisible";
    }
    return "?";
}

std::string strokePart(const RecordingContext::State& s) {
    return "stroke " + s.strokeColor.describe() + " w" + DebugFormat::number(s.lineWidth) + " " + capName(s.lineCap) +
           "/" + joinName(s.lineJoin);
}

std::string rectText(const Rect& r) {
    return "(" + DebugFormat::number(r.origin.x) + "," + DebugFormat::number(r.origin.y) + "," +
           DebugFormat::number(r.size.width) + "," + DebugFormat::number(r.size.height) + ")";
}

}  // namespace

// saveState pushes a copy of the top state; restoreState never pops the bottom one, so an extra
// restore is ignored and back() stays valid.
void RecordingContext::saveState() { states_.push_back(states_.back()); }

void RecordingContext::restoreState() {
    if (states_.size() > 1) states_.pop_back();
}

void RecordingContext::concatTransform(const AffineTransform& t) {
    // The new transform is t.concat(current), so t is combined with what earlier calls set up
    // rather than replacing it.
    states_.back().transform = t.concat(states_.back().transform);
}

void RecordingContext::paintPath(const Path& path, DrawingMode mode) {
    Operation op;
    op.kind = Operation::Kind::Path;
    op.mode = mode;
    op.path = path;
    op.state = state();
    operations_.push_back(std::move(op));
}

void RecordingContext::drawText(const std::string& text, Point origin, const Font& font) {
    Operation op;
    op.kind = Operation::Kind::Text;
    op.text = text;
    op.origin = origin;
    op.font = font;
    op.state = state();
    operations_.push_back(std::move(op));
}

void RecordingContext::drawImage(const Image& image, const Rect& rect) {
    Operation op;
    op.kind = Operation::Kind::Image;
    // Only the image's description is kept, in the text field, which is all describe needs.
    op.text = image.describe();
    op.rect = rect;
    op.state = state();
    operations_.push_back(std::move(op));
}

std::vector<std::string> RecordingContext::describe() const {
    std::vector<std::string> out;
    for (const auto& op : operations_) {
        std::string line;
        switch (op.kind) {
            case Operation::Kind::Path:
                // Fill mode prints only the fill part, Stroke only the stroke part, and any other
                // mode prints both: fill colour, then stroke colour, width and cap/join, then the
                // path.
                if (op.mode != DrawingMode::Stroke) line = "fill " + op.state.fillColor.describe() + " ";
                if (op.mode != DrawingMode::Fill) line += strokePart(op.state) + " ";
                line += op.path.describe();
                break;
            case Operation::Kind::Text:
                line = std::string("text ") + textModeName(op.state.textMode) + " \"" + op.text + "\" at " +
                       DebugFormat::number(op.origin.x) + "," + DebugFormat::number(op.origin.y) + " " +
                       op.font->describe();
                break;
            case Operation::Kind::Image:
                line = "image " + op.text + " in " + rectText(op.rect);
                break;
        }
        // Alpha is printed only when it differs from 1, so fully opaque operations stay short.
        if (op.state.alpha != 1) line += " alpha " + DebugFormat::number(op.state.alpha);
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace ui
