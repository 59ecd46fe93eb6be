#pragma once

#include <cstdint>
#include <memory>

#include "ui/GestureRecognizer.h"

namespace ui {

// A continuous gesture: begins once a finger has stayed down for
// minimumPressDuration (0.5 s by default) without moving more than
// allowableMovement (10 points); then changes with every move and ends when
// the finger lifts. Lifting or moving away before the time fails it.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<LongPressGestureRecognizer> make(Action action = {}) {
        return makeWithAction<LongPressGestureRecognizer>(std::move(action));
    }
    LongPressGestureRecognizer() = default;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double s) { minimumPressDuration_ = s < 0 ? 0 : s; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double d) { allowableMovement_ = d; }

    std::string className() const override { return "LongPressGestureRecognizer"; }

    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

protected:
    void reset() override;

private:
    void cancelTimer();

    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    uint64_t timer_ = 0;
};

}  // namespace ui
