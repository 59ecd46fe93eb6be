#pragma once

#include <memory>

#include "ui/GestureRecognizer.h"

namespace ui {

// A continuous drag: begins when a finger has moved 10 points from where it
// went down, changes with every move, ends at lift. Translation is measured
// from the touch-down point (or from the last setTranslation).
class PanGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PanGestureRecognizer> make(Action action = {}) {
        return makeWithAction<PanGestureRecognizer>(std::move(action));
    }
    PanGestureRecognizer() = default;

    // In the coordinate system of `view` (translation is a difference, so only
    // the view's scale and rotation matter); null: window.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second from the last two moves.
    Point velocityInView(const View* view) const;

    std::string className() const override { return "PanGestureRecognizer"; }

    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

protected:
    void reset() override;

private:
    static constexpr double kHysteresis = 10;

    Point origin_;        // window point translation is measured from
    Point current_;
    Point velocity_;      // window points per second
    double lastTime_ = 0;
};

}  // namespace ui
