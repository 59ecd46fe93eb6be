#pragma once

#include <memory>
#include <string>

#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace widgets {

// A tappable control with a title on the left and a small indicator image at its right edge.
// Hosts register their actions for touch-up-inside. Laid out by constraints: the title 15 pt
// from the left, vertically centred; the image 8 x 4, vertically centred, its right edge on the
// control's, and its left edge never left of the title's left edge.
class QVImageTitleHorizontalControl : public ui::Control {
    QV_VIEW_CLASS(QVImageTitleHorizontalControl, Control)
public:
    static constexpr double kTitleLeft = 15;
    static constexpr double kTitleFontSize = 13;
    static constexpr double kImageWidth = 8;
    static constexpr double kImageHeight = 4;

    static std::shared_ptr<QVImageTitleHorizontalControl> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<QVImageTitleHorizontalControl>(frame);
    }
    explicit QVImageTitleHorizontalControl(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    void setTitle(std::string title);
    void setImage(std::shared_ptr<ui::Image> image);

    std::string displayedText() const override { return titleLabel_->text(); }

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> imageView_;
};

}  // namespace widgets
