#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/Label.h"
#include "ui/View.h"
#include "widgets/RLKCircleCountDownDelegate.h"

namespace foundation {
class Timer;
}

namespace widgets {

// A round 60-second countdown that places itself on the visible screen's
// view when made and shows the seconds left ("60s", "59s", ...), ticking on a
// default-mode timer (it waits while the user scrolls). At 0 it runs the
// success block, then the delegate's countDownSuccess, then ends its timer.
//
// The running timer holds the view: a circle whose screen closes without
// stop() (its view leaves the window, or is destroyed with the circle in it)
// still counts to 0 and calls back once, then lets go of itself, so owners
// capture themselves weakly in the success block. Only an explicit removal
// from a superview that lives on stops it; a superview being destroyed
// detaches the circle without stopping it.
class RLKCircleCountDown : public ui::View {
    QV_VIEW_CLASS(RLKCircleCountDown, ui::View)
public:
    using SuccessBlock = std::function<void(RLKCircleCountDown& view)>;

    static constexpr int64_t kStartCount = 60;
    static constexpr double kTickInterval = 1.0;
    static constexpr double kBorderWidth = 1.5;

    // Makes the circle (which starts it) and then sets the delegate or the block.
    static std::shared_ptr<RLKCircleCountDown> playWithFrame(const ui::Rect& frame,
                                                             std::weak_ptr<RLKCircleCountDownDelegate> delegate);
    static std::shared_ptr<RLKCircleCountDown> playWithFrame(const ui::Rect& frame, SuccessBlock success);
    // Makes the circle and starts it; isCountDowning() stays false until the first tick.
    static std::shared_ptr<RLKCircleCountDown> make(const ui::Rect& frame) {
        return foundation::Object::create<RLKCircleCountDown>(frame);
    }
    explicit RLKCircleCountDown(const ui::Rect& frame);

    // Back to 60 ("60s") on the visible screen's view, ticking (the running
    // timer goes on when there is one).
    void play();
    // Ends the timer; the circle stays where it is with its last text.
    void stop();
    bool isCountDowning() const { return countDowning_; }

    std::shared_ptr<RLKCircleCountDownDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RLKCircleCountDownDelegate> delegate) { delegate_ = std::move(delegate); }
    void setSuccess(SuccessBlock success) { success_ = std::move(success); }

    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    int64_t maxCount() const { return maxCount_; }
    // The running timer (null when none).
    const std::shared_ptr<foundation::Timer>& runningTimer() const { return timer_; }

    // View: an explicit removal also stops the countdown; the detaching done
    // by a superview's destruction does not.
    void removeFromSuperview() override;

protected:
    void didCreate() override;
    void teardown() override;

private:
    void ensureTimer();
    void changeContentLabelText();
    void showCount();

    bool countDowning_ = false;
    std::weak_ptr<RLKCircleCountDownDelegate> delegate_;
    std::shared_ptr<ui::Label> contentLabel_;
    int64_t maxCount_ = 0;
    std::shared_ptr<foundation::Timer> timer_;
    SuccessBlock success_;
};

}  // namespace widgets
