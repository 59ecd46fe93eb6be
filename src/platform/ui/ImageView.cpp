/*
 * Implements an image view that holds a plain and a highlighted image, marks itself for redisplay
 * whenever either image or the highlight changes, and works out where the shown image lands under
 * the content mode. Sizing, the image rect and the debug output all go through shownImage().
 */
#include "ui/ImageView.h"

#include <algorithm>

namespace ui {

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

std::shared_ptr<ImageView> ImageView::make(std::shared_ptr<Image> image) {
    // The frame starts at the image's point size, or 0 x 0 for a null image.
    const Size s = image ? image->size() : Size{};
    auto view = foundation::Object::create<ImageView>(Rect{0, 0, s.width, s.height});
    view->setImage(std::move(image));
    return view;
}

void ImageView::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool on) {
    highlighted_ = on;
    setNeedsDisplay();
}

std::shared_ptr<Image> ImageView::shownImage() const {
    // While highlighted with no highlighted image set, the plain image shows.
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

std::string ImageView::shownImageName() const {
    auto image = shownImage();
    return image ? image->name() : std::string();
}

Rect ImageView::imageRect() const {
    const Rect b = bounds();
    auto image = shownImage();
    if (!image) return {};
    const Size s = image->size();
    switch (contentMode()) {
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // An image with no area cannot be scaled, so the whole bounds are used.
            if (s.width <= 0 || s.height <= 0) return b;
            const double sx = b.width() / s.width;
            const double sy = b.height() / s.height;
            // Fit takes the smaller factor and fill the larger: a 50 x 25 image in 100 x 100
            // bounds fits at factor 2 as 100 x 50 at y 25, and fills at factor 4 as 200 x 100 at x
            // -50.
            const double f = contentMode() == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const double w = s.width * f, h = s.height * f;
            return {b.minX() + (b.width() - w) / 2, b.minY() + (b.height() - h) / 2, w, h};
        }
        case ContentMode::Center:
            // Center keeps the natural size, so an image larger than the bounds gets a negative
            // offset.
            return {b.minX() + (b.width() - s.width) / 2, b.minY() + (b.height() - s.height) / 2, s.width, s.height};
        case ContentMode::TopLeft:
            return {b.origin, s};
        // Every other content mode fills the whole bounds.
        default:
            return b;
    }
}

// The offered size is ignored; the answer is the shown image's size, or zero with no image.
Size ImageView::sizeThatFits(Size) const {
    auto image = shownImage();
    return image ? image->size() : Size{};
}

Size ImageView::intrinsicContentSize() const {
    auto image = shownImage();
    // With no image the view reports no intrinsic metric in either axis, rather than a zero size.
    return image ? image->size() : Size{kNoIntrinsicMetric, kNoIntrinsicMetric};
}

void ImageView::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    if (auto image = shownImage()) out.emplace_back("image", image->describe());
    if (contentMode() == ContentMode::ScaleAspectFit) out.emplace_back("mode", "fit");
    if (contentMode() == ContentMode::ScaleAspectFill) out.emplace_back("mode", "fill");
}

}  // namespace ui
