#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/Color.h"
#include "ui/GraphicsContext.h"
#include "ui/Path.h"
#include "ui/View.h"

namespace widgets {

// One floating heart of the room overlay: drawn once with a white outline and a random fill,
// anchored at its bottom centre (its centre is where the heart's point sits, and it turns
// around that point). animateInView pops it in, sways it, carries it up a random curve and
// fades it out; the end of the fade (finished or cut short) removes it, and with it every
// animation of its layer. Nothing else holds a flying heart. Main thread only.
//
// rand(n) is a uniform whole number in [0, n) with n's fraction dropped (rand(0) = 0), drawn
// from the heart's random source: the process-wide seedable generator unless another is given.
class RZHeartFlyView : public ui::View {
    QV_VIEW_CLASS(RZHeartFlyView, ui::View)
public:
    // Answers a whole number in [0, bound) (0 for bound 0).
    using RandomSource = std::function<std::uint64_t(std::uint64_t bound)>;

    static constexpr const char* kPathAnimationKey = "positionOnPath";
    static constexpr double kPopInDuration = 0.5;
    static constexpr double kPopInDamping = 0.6;
    static constexpr double kPopInVelocity = 0.8;
    static constexpr double kPopInAlpha = 0.9;
    static constexpr double kSwayDuration = 5;
    static constexpr double kFadeDuration = 4;
    static constexpr double kPathBaseDuration = 7;

    static std::shared_ptr<RZHeartFlyView> make(const ui::Rect& frame, RandomSource random = {}) {
        return foundation::Object::create<RZHeartFlyView>(frame, std::move(random));
    }
    explicit RZHeartFlyView(const ui::Rect& frame, RandomSource random = {});

    const ui::Color& strokeColor() const { return strokeColor_; }
    void setStrokeColor(const ui::Color& c) { strokeColor_ = c; }
    const ui::Color& fillColor() const { return fillColor_; }
    void setFillColor(const ui::Color& c) { fillColor_ = c; }

    // The heart's outline in `rect`: two quadratic curves from the bottom point to the sides
    // and two arcs over the top, each turning clockwise on screen.
    static ui::Path heartPath(const ui::Rect& rect);
    // Fills the outline, then strokes it 1 point wide with round caps and joins.
    void drawHeartInRect(ui::GraphicsContext& context, const ui::Rect& rect) const;
    void drawRect(const ui::Rect& rect) override;

    // Starts the four animations in `host`; the heart must already be a subview with its size
    // and centre set.
    void animateInView(const ui::View& host);

private:
    std::uint64_t rand(double n);

    RandomSource random_;
    ui::Color strokeColor_ = ui::Color::white();
    ui::Color fillColor_ = ui::Color::white();
};

}  // namespace widgets
