/*
 * Draws a centred row of dots and turns a tap into a page step. beginTracking records the touch's
 * x, and the TouchUpInside target set in the constructor compares that x with the bounds'
 * midpoint.
 */
#include "ui/PageControl.h"

#include <algorithm>
#include <string>

#include "ui/GraphicsContext.h"
#include "ui/Touch.h"

namespace ui {

PageControl::PageControl(const Rect& frame) : Control(frame) {
    addTarget(
        [](Control& sender) {
            auto& pc = static_cast<PageControl&>(sender);
            const int was = pc.current_;
            // setCurrentPage clamps, so a back tap on page 0 stays at 0 and sends nothing.
            pc.setCurrentPage(pc.touchX_ < pc.bounds().midX() ? was - 1 : was + 1);
            if (pc.current_ != was) pc.sendActionsForControlEvents(ControlEvent::ValueChanged);
        },
        ControlEvent::TouchUpInside);
}

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    // Re-clamps the page: on page 4 of 5, a count of 3 pulls it back to 2.
    setCurrentPage(current_);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    // With no pages, page 0 is kept, because the clamp range [0, -1] would be empty.
    current_ = pages_ == 0 ? 0 : std::clamp(page, 0, pages_ - 1);
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int n) {
    if (n <= 0) return {0, kHeight};
    // For 3 pages: 3 * 7 + 2 * 9 = 39 points wide.
    return {n * kDotSize + (n - 1) * kDotSpacing, kHeight};
}

void PageControl::drawRect(const Rect&) {
    GraphicsContext* cx = GraphicsContext::current();
    if (!cx || !showsDots()) return;
    const Size extent = sizeForNumberOfPages(pages_);
    const Rect b = bounds();
    // The first dot's left edge is half the extent left of the midpoint, which centres the row;
    // each step adds 16 points.
    double x = b.midX() - extent.width / 2;
    const double y = b.midY() - kDotSize / 2;
    for (int i = 0; i < pages_; ++i, x += kDotSize + kDotSpacing) {
        const Color colour = i == current_ ? currentTint_.value_or(Color::white())
                                           : pageTint_.value_or(Color::white(1, 0.5));
        cx->setFillColor(colour);
        cx->beginPath();
        cx->addEllipse({x, y, kDotSize, kDotSize});
        cx->drawPath(GraphicsContext::DrawingMode::Fill);
    }
}

bool PageControl::beginTracking(const Touch& touch) {
    touchX_ = touch.locationInView(this).x;
    return Control::beginTracking(touch);
}

void PageControl::appendDebugProperties(DebugProperties& out) const {
    Control::appendDebugProperties(out);
    out.emplace_back("page", std::to_string(current_) + "/" + std::to_string(pages_));
}

}  // namespace ui
