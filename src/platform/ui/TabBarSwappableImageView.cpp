/*
 * Draws the item's current image over the view's bounds and lists it in the debug output.
 */
#include "ui/TabBarSwappableImageView.h"

#include "ui/GraphicsContext.h"
#include "ui/Image.h"

namespace ui {

bool TabBarSwappableImageView::isKindOfClassNamed(std::string_view name) const {
    return name == "TabBarSwappableImageView" || name == "UITabBarSwappableImageView" ||
           View::isKindOfClassNamed(name);
}

void TabBarSwappableImageView::setImage(std::shared_ptr<Image> image) {
    // Compares pointers, so setting the same image object again skips the redraw.
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void TabBarSwappableImageView::drawRect(const Rect&) {
    auto* context = GraphicsContext::current();
    // Nothing is drawn without a current context, or when the image has neither a bitmap nor a
    // fill colour.
    if (context && image_ && (image_->bitmap() || image_->fillColor())) context->drawImage(*image_, bounds());
}

void TabBarSwappableImageView::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    if (image_) out.emplace_back("image", image_->describe());
}

}  // namespace ui
