#pragma once

#include <memory>

#include "ui/ImageView.h"

namespace widgets {

// An image view that takes touches only on the visible parts of its image:
// a point is inside when the image's alpha there is at least 0.01. The image
// is read at its own size from the view's top-left corner; content mode and
// scaling play no part. Touches elsewhere go to the views behind it. (Like
// any image view it starts without user interaction; the owner turns it on.)
class RLKAlphaImageView : public ui::ImageView {
    QV_VIEW_CLASS(RLKAlphaImageView, ui::ImageView)
public:
    static constexpr float kMinimumAlpha = 0.01f;

    static std::shared_ptr<RLKAlphaImageView> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<RLKAlphaImageView>(frame);
    }
    explicit RLKAlphaImageView(const ui::Rect& frame = {});

    // The image's alpha (0...1) at a point of the view; 0 without an image.
    double getImageAlphaWithPointInside(ui::Point point) const;

    bool pointInside(ui::Point point) const override;
};

}  // namespace widgets
