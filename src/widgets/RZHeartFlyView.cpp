/*
 * Builds and flies one heart. The constructor picks a random fill and puts the anchor at the
 * bottom centre, and drawRect fills and strokes the outline heartPath computes for the rect being
 * drawn. animateInView starts four animations at once: a spring pop-in, a rotation sway, a
 * keyframe flight along a cubic curve, and a fade whose completion removes the view. Every random
 * choice goes through rand, which drops the fraction of its argument before asking the random
 * source. animateInView reads this view's bounds and centre and the host's height, so those must
 * be set before it is called.
 */
#include "widgets/RZHeartFlyView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Random.h"
#include "ui/KeyframeAnimation.h"
#include "ui/ViewAnimation.h"

namespace widgets {

namespace {
constexpr double kPi = std::numbers::pi;
}  // namespace

RZHeartFlyView::RZHeartFlyView(const ui::Rect& frame, RandomSource random) : ui::View(frame) {
    // An empty source falls back to the shared generator's below(bound).
    random_ = random ? std::move(random)
                     : RandomSource([](std::uint64_t bound) { return foundation::Random::shared().below(bound); });
    // rand(255) yields 0 to 254, so each channel lies in [0, 254/255] and full intensity is never
    // picked.
    const double red = static_cast<double>(rand(255)) / 255;
    const double green = static_cast<double>(rand(255)) / 255;
    const double blue = static_cast<double>(rand(255)) / 255;
    fillColor_ = ui::Color::rgb(red, green, blue);
    setBackgroundColor(ui::Color::clear());
    layer()->setAnchorPoint({0.5, 1});
}

std::uint64_t RZHeartFlyView::rand(double n) {
    // Whole part only; nothing below 0 (and no NaN) reaches the conversion.
    if (!(n >= 1)) return 0;
    return random_(static_cast<std::uint64_t>(n));
}

ui::Path RZHeartFlyView::heartPath(const ui::Rect& rect) {
    const double w = rect.width();
    const double h = rect.height();
    // r is the arc radius, a quarter of the width less 6 pt of side margin. For w = 40, r =
    // floor(34 / 4) = 8, the arcs are centred at x 11 and 27, and the right side ends at 4r + 3 =
    // 35.
    const double r = std::floor((w - 6) / 4);
    // y0 is the arcs' centre line; h = 40 gives floor(16.67) = 16.
    const double y0 = std::floor(h / 2.4);
    const ui::Point o = rect.origin;
    auto at = [o](double x, double y) { return ui::Point{o.x + x, o.y + y}; };
    // The point sits 5 pt above the rect's bottom, halfway across.
    const ui::Point bottom = at(std::floor(w / 2), h - 5);

    ui::Path path;
    path.moveTo(bottom);
    path.quadCurveTo(at(3, r + y0), at(3, y0));
    // Each arc runs from its left end (angle pi) to its right end (angle 0). The first ends at x
    // 2r + 3, exactly where the second begins.
    path.addArc(at(r + 3, y0), r, kPi, 0, true);
    path.addArc(at(3 * r + 3, y0), r, kPi, 0, true);
    // This mirrors the left curve and ends back at the bottom point, so the outline closes on
    // itself.
    path.quadCurveTo(at(4 * r + 3, r + y0), bottom);
    return path;
}

void RZHeartFlyView::drawHeartInRect(ui::GraphicsContext& context, const ui::Rect& rect) const {
    // Saving and restoring keeps these colours and line settings from leaking into later drawing
    // in the same context.
    context.saveState();
    context.setStrokeColor(strokeColor_);
    context.setFillColor(fillColor_);
    context.setLineWidth(1);
    context.setLineCap(ui::GraphicsContext::LineCap::Round);
    context.setLineJoin(ui::GraphicsContext::LineJoin::Round);
    context.beginPath();
    context.addPath(heartPath(rect));
    context.drawPath(ui::GraphicsContext::DrawingMode::FillStroke);
    context.restoreState();
}

void RZHeartFlyView::drawRect(const ui::Rect& rect) {
    ui::View::drawRect(rect);
    // With no current context nothing is drawn.
    if (auto* context = ui::GraphicsContext::current()) drawHeartInRect(*context, rect);
}

void RZHeartFlyView::animateInView(const ui::View& host) {
    const double w = bounds().width();
    const double H = host.bounds().height();
    const ui::Point start = center();

    // Starting from scale 0 and alpha 0 lets the spring grow the heart from nothing to full size
    // at alpha 0.9.
    setTransform(ui::AffineTransform::makeScale(0, 0));
    setAlpha(0);

    // Pop-in.
    ui::ViewAnimation::animateWithSpring(kPopInDuration, 0, kPopInDamping, kPopInVelocity,
                                         ui::ViewAnimation::CurveEaseOut, [this] {
                                             setTransform(ui::AffineTransform::identity());
                                             setAlpha(kPopInAlpha);
                                         });

    // Sway to one side; the path ends on the same side.
    const double d = 1 - 2 * static_cast<double>(rand(2));
    const double k = static_cast<double>(rand(10));
    // The angle runs from pi/16 (k = 0) down to pi/17.8 (k = 9).
    const double angle = d * kPi / (16 + 0.2 * k);
    ui::ViewAnimation::animate(kSwayDuration, [this, angle] { setTransform(ui::AffineTransform::makeRotation(angle)); });

    // Path: up to a height between H / 2 and 3H / 4, bending out and back.
    const double T = H / 2 + static_cast<double>(rand(H / 4));
    const double s = 1 - 2 * static_cast<double>(rand(2));
    // a is the first control point's sideways pull, w/2 up to w/2 + 2w - 1 on a random side s,
    // independent of d.
    const double a = s * (w / 2 + static_cast<double>(rand(2 * w)));
    // M is at least T and at least w. The control points sit at y H - M and y M, with opposite
    // pulls (+a, then -2a), giving the S-bend.
    const double M = std::max({T, static_cast<double>(rand(8 * w)), w});
    const ui::Point end{start.x + d * static_cast<double>(rand(2 * w)), T};
    ui::Path path;
    path.moveTo(start);
    path.curveTo({start.x + a, H - M}, {start.x - 2 * a, M}, end);
    auto flight = ui::KeyframeAnimation::make("position");
    flight->setPath(path);
    flight->setTimingFunction(ui::TimingFunction::linear());
    // The flight takes 7 s plus T/H, about 7.5 to 7.75 s. A zero-height host adds nothing instead
    // of dividing by zero.
    flight->setDuration(kPathBaseDuration + (H > 0 ? T / H : 0));
    layer()->addAnimation(flight, kPathAnimationKey);

    // Fade; its end removes the heart whether or not it ran its time.
    std::weak_ptr<RZHeartFlyView> weak = weakSelf<RZHeartFlyView>();
    ui::ViewAnimation::animate(
        kFadeDuration, [this] { setAlpha(0); },
        [weak](bool) {
            if (auto heart = weak.lock()) heart->removeFromSuperview();
        });
}

}  // namespace widgets
