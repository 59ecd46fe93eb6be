/*
 * Places a label's text inside the rect it is given according to the alignment type. It keeps the
 * inherited text size and moves only the origin. Drawing applies the same rule to the draw rect.
 */
#include "widgets/RLKLabel.h"

namespace widgets {

RLKLabel::RLKLabel(const ui::Rect& frame, int64_t type) : ui::Label(frame), textAlignmentType_(type) {}

void RLKLabel::setTextAlignmentType(int64_t type) {
    textAlignmentType_ = type;
    // Marks the label for redraw, so the text is drawn at its new place.
    setNeedsDisplay();
}

ui::Rect RLKLabel::textRectForBounds(const ui::Rect& bounds, int numberOfLines) const {
    const ui::Rect inherited = ui::Label::textRectForBounds(bounds, numberOfLines);
    const double w = inherited.width();
    const double h = inherited.height();
    // Centred relative to the rect given, so placing an already placed rect keeps it.
    const double centredX = bounds.minX() + (bounds.width() - w) / 2;
    // Example: bounds 100 x 20 at the origin with text 40 x 14 give a centred origin of (30, 3).
    const double centredY = bounds.minY() + (bounds.height() - h) / 2;
    ui::Point origin = inherited.origin;
    switch (textAlignmentType_) {
        case TopLeft: origin = {bounds.minX(), bounds.minY()}; break;
        case TopRight: origin = {bounds.maxX() - w, bounds.minY()}; break;
        case BottomLeft: origin = {bounds.minX(), bounds.maxY() - h}; break;
        case BottomRight: origin = {bounds.maxX() - w, bounds.maxY() - h}; break;
        case CenterHorizontally:
        case CenterHorizontallyToo:
        case Center: origin = {centredX, centredY}; break;
        // Left and Top use 0, not the rect's min edge. With bounds {10, 0, 100, 20}, TopLeft puts
        // the text at x 10, but Left puts it at x 0.
        case Left: origin = {0, inherited.minY()}; break;
        case Top: origin = {inherited.minX(), 0}; break;
        default: break;
    }
    return {origin, inherited.size};
}

void RLKLabel::drawTextInRect(const ui::Rect& rect) {
    ui::Label::drawTextInRect(textRectForBounds(rect, numberOfLines()));
}

}  // namespace widgets
