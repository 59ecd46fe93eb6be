#pragma once

#include <memory>

#include "ui/Color.h"
#include "ui/Label.h"

namespace live {

// The count of a gift banner: its text is drawn outlined in borderColor (line width 5, round
// joins) and then filled in the text colour, and it pops on each count.
class ShakeLabel : public ui::Label {
    QV_VIEW_CLASS(ShakeLabel, ui::Label)
public:
    static constexpr double kOutlineWidth = 5;
    static constexpr double kPopScale = 4;
    static constexpr double kSettleScale = 0.8;
    static constexpr double kSpringDuration = 0.25;
    static constexpr double kSpringDamping = 0.4;
    static constexpr double kSpringVelocity = 10;

    static std::shared_ptr<ShakeLabel> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<ShakeLabel>(frame);
    }
    explicit ShakeLabel(const ui::Rect& frame = {});

    const ui::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const ui::Color& color);

    // One pop of `duration` seconds: scaled up to 4 x 4 over the first half, down to 0.8 x 0.8
    // over the second, then a 0.25-s spring back to its own size.
    void startAnimWithDuration(double duration);

    void drawTextInRect(const ui::Rect& rect) override;

private:
    ui::Color borderColor_ = ui::Color::yellow();
};

}  // namespace live
