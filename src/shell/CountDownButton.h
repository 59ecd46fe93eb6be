#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/Button.h"

namespace foundation {
class Timer;
}

namespace widgets {

// The button that asks for an SMS verification code: started, it disables
// itself and counts the seconds down in its title, once a second, also while
// the user scrolls (a common-mode timer); at the end it enables itself again.
//
// The seconds left are derived from the start time on the run loop's
// monotonic clock, so a loop that stalled (the app in the background) shows
// the true remainder at its next tick, and a change of the system date
// neither stretches nor ends a countdown. A start while a countdown runs
// replaces it (the running timer is invalidated first). The timer holds the
// button until the countdown ends or is stopped.
class CountDownButton : public ui::Button {
    QV_VIEW_CLASS(CountDownButton, ui::Button)
public:
    // The title for the normal and the disabled state, asked once per state.
    using ChangingBlock = std::function<std::string(CountDownButton& button, int64_t secondsLeft)>;
    using FinishedBlock = std::function<std::string(CountDownButton& button, uint64_t totalSecond)>;
    using TouchedHandler = std::function<void(CountDownButton& button, long tag)>;

    static std::shared_ptr<CountDownButton> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<CountDownButton>(frame);
    }
    explicit CountDownButton(const ui::Rect& frame = {});

    // Disables the button and starts ticking every second; the title stays as
    // it is until the first tick.
    void startCountDownWithSecond(uint64_t second);
    // Enables the button; when a countdown runs, also ends it and shows the
    // finished title on the theme red. Without one the titles stay.
    void stopCountDown();

    void countDownChanging(ChangingBlock block) { changing_ = std::move(block); }
    void countDownFinished(FinishedBlock block) { finished_ = std::move(block); }
    // Stores the tap handler, called with the button and its tag on touch-up-inside.
    void countDownButtonHandler(TouchedHandler handler);

    int64_t second() const { return second_; }
    uint64_t totalSecond() const { return totalSecond_; }
    // Start of the running countdown on the run loop's clock (seconds).
    double startDate() const { return startDate_; }
    // The tick timer (null before the first start; invalid once ended).
    const std::shared_ptr<foundation::Timer>& timer() const { return timer_; }

    // Free for the owner.
    const std::shared_ptr<void>& userInfo() const { return userInfo_; }
    void setUserInfo(std::shared_ptr<void> info) { userInfo_ = std::move(info); }

protected:
    void teardown() override;

private:
    void timerStart();
    void touched();
    void setStateTitles(const std::function<std::string()>& title);

    int64_t second_ = 0;
    uint64_t totalSecond_ = 0;
    std::shared_ptr<foundation::Timer> timer_;
    double startDate_ = 0;
    ChangingBlock changing_;
    FinishedBlock finished_;
    TouchedHandler handler_;
    bool handlerRegistered_ = false;
    std::shared_ptr<void> userInfo_;
};

}  // namespace widgets
