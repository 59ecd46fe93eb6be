/*
 * Hit-tests an image view by its image's alpha at the touched point, so transparent pixels let
 * touches through.
 */
#include "widgets/RLKAlphaImageView.h"

namespace widgets {

RLKAlphaImageView::RLKAlphaImageView(const ui::Rect& frame) : ui::ImageView(frame) {}

double RLKAlphaImageView::getImageAlphaWithPointInside(ui::Point point) const {
    return image() ? image()->alphaAt(point) : 0;
}

bool RLKAlphaImageView::pointInside(ui::Point point) const {
    return static_cast<float>(getImageAlphaWithPointInside(point)) >= kMinimumAlpha;
}

}  // namespace widgets
