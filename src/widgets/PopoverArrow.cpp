/*
 * Draws the popover's arrow as a white triangle outlined in the shared grey, on a clear background
 * so only the triangle shows.
 */
#include "widgets/PopoverArrow.h"

#include "ui/GraphicsContext.h"

namespace widgets {

PopoverArrow::PopoverArrow(const ui::Rect& frame) : ui::View(frame) { setBackgroundColor(ui::Color::clear()); }

void PopoverArrow::drawRect(const ui::Rect&) {
    ui::GraphicsContext* cx = ui::GraphicsContext::current();
    // With no current graphics context, the view draws nothing.
    if (!cx) return;
    const ui::Rect b = bounds();
    cx->setFillColor(ui::Color::white());
    cx->setStrokeColor(outlineColor());
    cx->setLineWidth(1);
    cx->beginPath();
    cx->moveTo({b.minX(), b.maxY()});
    cx->lineTo({b.midX(), b.minY()});
    cx->lineTo({b.maxX(), b.maxY()});
    cx->drawPath(ui::GraphicsContext::DrawingMode::FillStroke);
}

}  // namespace widgets
