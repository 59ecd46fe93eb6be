/*
 * Draws a star rating as two equal strips of star images, a full-star strip over an empty-star
 * strip, and shows the score by narrowing the clipped top strip to the score's share of the width.
 * A tap turns its position into a score. setScorePercent stores that score and tells the delegate,
 * and the next layout pass resizes the strip, with a short animation when hasAnimation_ is on.
 */
#include "widgets/QFStarRateView.h"

#include <algorithm>
#include <cmath>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewAnimation.h"

namespace widgets {

QFStarRateView::QFStarRateView(const ui::Rect& frame, int64_t numberOfStars)
    : ui::View(frame), numberOfStars_(numberOfStars) {
    // The background strip is added first, so the full stars draw above it.
    backgroundStarView_ = createStarViewWithImage(kEmptyStarImage);
    foregroundStarView_ = createStarViewWithImage(kFullStarImage);
    addSubview(backgroundStarView_);
    addSubview(foregroundStarView_);
}

void QFStarRateView::didCreate() {
    ui::View::didCreate();
    addGestureRecognizer(ui::TapGestureRecognizer::make(weakly(&QFStarRateView::userTapRateView)));
}

std::shared_ptr<ui::View> QFStarRateView::createStarViewWithImage(const std::string& imageName) const {
    const ui::Rect b = bounds();
    auto strip = ui::View::make(b);
    strip->setClipsToBounds(true);
    strip->setBackgroundColor(ui::Color::clear());
    const double n = static_cast<double>(numberOfStars_);
    for (int64_t i = 0; i < numberOfStars_; ++i) {
        auto star = ui::ImageView::make(ui::Image::named(imageName));
        // Each star takes an equal slot: with width 100 and 5 stars, star 2 sits at x 40 and is 20
        // wide.
        star->setFrame({static_cast<double>(i) * b.width() / n, 0, b.width() / n, b.height()});
        star->setContentMode(ContentMode::ScaleAspectFit);
        strip->addSubview(star);
    }
    return strip;
}

void QFStarRateView::userTapRateView(ui::GestureRecognizer& tap) {
    // No star to tap: no score (and no division by zero).
    if (numberOfStars_ < 1) return;
    const double n = static_cast<double>(numberOfStars_);
    const double x = tap.locationInView(this).x;
    const double s = x / (bounds().width() / n);
    // With 5 stars, width 100 and a tap at x 47, s is 2.35: whole stars round it up to 3, giving
    // 0.6, while incomplete stars give 0.47.
    const double score = allowIncompleteStar_ ? s / n : std::ceil(static_cast<float>(s)) / n;
    setScorePercent(score);
}

void QFStarRateView::setScorePercent(double percent) {
    if (percent == scorePercent_) return;
    scorePercent_ = std::clamp(percent, 0.0, 1.0);
    if (auto d = delegate(); d && d->starRateViewScroePercentDidChange) {
        auto callback = d->starRateViewScroePercentDidChange;
        callback(*this, percent);
    }
    setNeedsLayout();
}

void QFStarRateView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Rect b = bounds();
    const ui::Rect strip{0, 0, b.width() * scorePercent_, b.height()};
    if (!hasAnimation_) {
        foregroundStarView_->setFrame(strip);
        return;
    }
    ui::ViewAnimation::animate(kAnimationDuration, [this, strip] { foregroundStarView_->setFrame(strip); });
}

}  // namespace widgets
