#pragma once

#include <cstdint>
#include <memory>

#include "ui/GestureRecognizer.h"

namespace ui {

// Recognises when the required number of taps (touch down and up without
// moving more than 10 points) complete, each next tap within 0.35 s.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> make(Action action = {}) {
        return makeWithAction<TapGestureRecognizer>(std::move(action));
    }
    TapGestureRecognizer() = default;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int n) { tapsRequired_ = n < 1 ? 1 : n; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

    std::string className() const override { return "TapGestureRecognizer"; }

    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

protected:
    void reset() override;

private:
    void cancelTimer();

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    uint64_t timer_ = 0;
};

}  // namespace ui
