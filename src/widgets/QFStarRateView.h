#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/View.h"
#include "widgets/QFStarRateViewDelegate.h"

namespace ui {
class GestureRecognizer;
}

namespace widgets {

// A row of stars showing a score from 0 to 1: a strip of full stars
// ("rate-4"), clipped to the score's share of the width, over a row of empty
// stars ("rate-0"). A tap sets the score from the tap's position: whole stars
// (rounded up), or the exact fraction with incomplete stars allowed. A view
// with fewer than one star ignores taps.
//
// setScorePercent stores the value clamped to 0...1 and tells the delegate
// the value as given; setting the stored value again tells nothing.
class QFStarRateView : public ui::View {
    QV_VIEW_CLASS(QFStarRateView, ui::View)
public:
    static constexpr int64_t kDefaultNumberOfStars = 5;
    static constexpr double kAnimationDuration = 0.2;
    static constexpr const char* kEmptyStarImage = "rate-0";
    static constexpr const char* kFullStarImage = "rate-4";

    // Always made with a frame (or from a layout, with 5 stars).
    static std::shared_ptr<QFStarRateView> make(const ui::Rect& frame,
                                                int64_t numberOfStars = kDefaultNumberOfStars) {
        return foundation::Object::create<QFStarRateView>(frame, numberOfStars);
    }
    QFStarRateView(const ui::Rect& frame, int64_t numberOfStars = kDefaultNumberOfStars);

    bool hasAnimation() const { return hasAnimation_; }
    void setHasAnimation(bool on) { hasAnimation_ = on; }
    bool allowIncompleteStar() const { return allowIncompleteStar_; }
    void setAllowIncompleteStar(bool on) { allowIncompleteStar_ = on; }
    double scorePercent() const { return scorePercent_; }
    void setScorePercent(double percent);
    int64_t numberOfStars() const { return numberOfStars_; }
    // Kept; the star rows made at creation stay as they are.
    void setNumberOfStars(int64_t n) { numberOfStars_ = n; }

    std::shared_ptr<QFStarRateViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QFStarRateViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::View>& foregroundStarView() const { return foregroundStarView_; }
    const std::shared_ptr<ui::View>& backgroundStarView() const { return backgroundStarView_; }

    // View
    void layoutSubviews() override;

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::View> createStarViewWithImage(const std::string& imageName) const;
    void userTapRateView(ui::GestureRecognizer& tap);

    bool hasAnimation_ = false;
    bool allowIncompleteStar_ = false;
    double scorePercent_ = 1.0;
    std::weak_ptr<QFStarRateViewDelegate> delegate_;
    std::shared_ptr<ui::View> foregroundStarView_;
    std::shared_ptr<ui::View> backgroundStarView_;
    int64_t numberOfStars_;
};

}  // namespace widgets
