#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Image.h"
#include "ui/View.h"

namespace ui {

// Shows an image (scaled by contentMode; nothing is drawn yet). Starts
// without user interaction. While highlighted it shows the highlighted image
// when there is one. Tests ask which image shows through shownImage().
class ImageView : public View {
    QV_VIEW_CLASS(ImageView, View)
public:
    static std::shared_ptr<ImageView> make(const Rect& frame = {}) {
        return foundation::Object::create<ImageView>(frame);
    }
    static std::shared_ptr<ImageView> make(std::shared_ptr<Image> image);
    explicit ImageView(const Rect& frame = {});

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);

    // Frame-by-frame images; not animated before drawing arrives, only kept.
    const std::vector<std::shared_ptr<Image>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<Image>> images) { animationImages_ = std::move(images); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    void startAnimating() { animating_ = !animationImages_.empty(); }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    // The image on screen now (highlighted one included), and its name ("" for none).
    std::shared_ptr<Image> shownImage() const;
    std::string shownImageName() const;
    // Where the shown image lands in the bounds under the content mode.
    Rect imageRect() const;

    // View
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
    std::vector<std::shared_ptr<Image>> animationImages_;
    double animationDuration_ = 0;
    bool animating_ = false;
};

}  // namespace ui
