/*
 * Keeps a per-thread stack of current contexts, so each thread sees only what it pushed, and
 * paints the current path and then clears it.
 */
#include "ui/GraphicsContext.h"

#include <vector>

namespace ui {

namespace {
std::vector<GraphicsContext*>& stack() {
    thread_local std::vector<GraphicsContext*> s;
    return s;
}
}  // namespace

GraphicsContext::~GraphicsContext() = default;

GraphicsContext* GraphicsContext::current() { return stack().empty() ? nullptr : stack().back(); }

void GraphicsContext::push(GraphicsContext* context) { stack().push_back(context); }

void GraphicsContext::pop() {
    if (!stack().empty()) stack().pop_back();
}

void GraphicsContext::drawPath(DrawingMode mode) {
    // The path is cleared before painting, so it is empty afterwards even when it painted nothing.
    Path p = std::move(path_);
    path_ = Path();
    if (!p.isEmpty()) paintPath(p, mode);
}

}  // namespace ui
