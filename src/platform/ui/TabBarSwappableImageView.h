#pragma once

#include <memory>

#include "ui/View.h"

namespace ui {

class Image;

// The image of a tab bar item view (the normal or the selected image of its
// item), drawn into its bounds. Answers the platform's class name
// "UITabBarSwappableImageView".
class TabBarSwappableImageView : public View {
public:
    explicit TabBarSwappableImageView(const Rect& frame = {}) : View(frame) { setUserInteractionEnabled(false); }
    bool isKindOfClassNamed(std::string_view name) const override;

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);

    void drawRect(const Rect& rect) override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    std::shared_ptr<Image> image_;
};

}  // namespace ui
