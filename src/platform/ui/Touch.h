#pragma once

#include <memory>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class GestureRecognizer;
class View;

// One finger on the screen, from touch-down to lift (or cancellation).
// Locations are kept in window coordinates and converted on request. The
// touch holds its window and hit view weakly.
class Touch {
public:
    enum class Phase { Began, Moved, Stationary, Ended, Cancelled };

    Phase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    // The view hit at touch-down (null when nothing took the touch).
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<View> window() const { return window_.lock(); }
    // In `view`'s bounds coordinates; null: window coordinates.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point locationInWindow() const { return location_; }
    Point startLocationInWindow() const { return start_; }
    // The recognisers that receive this touch, hit view's first.
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

private:
    friend class TouchDispatcher;
    friend class GestureRecognizer;

    Phase phase_ = Phase::Began;
    double timestamp_ = 0;
    int tapCount_ = 1;
    Point location_;
    Point previous_;
    Point start_;
    std::weak_ptr<View> view_;
    std::weak_ptr<View> window_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    bool deliverToView_ = true;   // false once a recogniser cancelled the view's touches
    bool viewSawBegan_ = false;
    bool heldBegan_ = false;      // a recogniser delays touchesBegan
};

}  // namespace ui
