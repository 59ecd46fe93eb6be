/*
 * Runs a countdown on a button. Starting it disables the button and schedules a repeating
 * one-second timer. Each tick works out the seconds left from elapsed run-loop time and retitles
 * both the normal and disabled states. Stopping re-enables the button and shows the finished title
 * on the theme colour.
 */
#include "shell/CountDownButton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "shell/BaseViewController.h"

namespace widgets {

namespace {
constexpr double kTickInterval = 1.0;
constexpr const char* kDefaultFinishedTitle = "发送验证码";

// Seconds are signed (a remainder may go below 0); a length past the signed range is cut to it.
int64_t signedSeconds(uint64_t seconds) {
    // For example, 2^64-1 seconds becomes 2^63-1.
    return static_cast<int64_t>(std::min<uint64_t>(seconds, std::numeric_limits<int64_t>::max()));
}
}  // namespace

CountDownButton::CountDownButton(const ui::Rect& frame) : ui::Button(frame, Type::Custom) {}

void CountDownButton::teardown() {
    if (timer_) timer_->invalidate();
    ui::Button::teardown();
}

void CountDownButton::startCountDownWithSecond(uint64_t second) {
    // A countdown already running is replaced, never left ticking beside the new one.
    if (timer_) timer_->invalidate();
    setEnabled(false);
    totalSecond_ = second;
    second_ = signedSeconds(second);
    // The timer keeps the button alive until the countdown ends.
    auto self = sharedSelf<CountDownButton>();
    timer_ = foundation::Timer::scheduled(
        kTickInterval, true, [self](foundation::Timer&) { self->timerStart(); }, foundation::RunLoopMode::Common);
    // The start time is taken after scheduling, and the first tick comes one full interval later.
    startDate_ = foundation::RunLoop::main().now();
}

void CountDownButton::timerStart() {
    const double elapsed = foundation::RunLoop::main().now() - startDate_;
    // The seconds left are derived from elapsed time rounded to the nearest second, not
    // decremented per tick, so late ticks do not drift. With 60 s, an elapsed 59.4 gives 1, and an
    // elapsed 60.6 gives -1, which stops the countdown.
    second_ = signedSeconds(totalSecond_) - static_cast<int64_t>(std::floor(elapsed + 0.5));
    if (second_ < 0) {
        stopCountDown();
        return;
    }
    setStateTitles([this] {
        if (changing_) return changing_(*this, second_);
        return foundation::Format::format("%zd秒后再获取", second_);
    });
}

void CountDownButton::stopCountDown() {
    setEnabled(true);
    // The button is re-enabled even with no running timer; titles and colour change only when a
    // valid timer is stopped.
    if (!timer_ || !timer_->isValid()) return;
    timer_->invalidate();
    second_ = signedSeconds(totalSecond_);
    setStateTitles([this] {
        if (finished_) return finished_(*this, totalSecond_);
        return std::string(kDefaultFinishedTitle);
    });
    setBackgroundColor(shell::BaseViewController::themeColor());
}

void CountDownButton::setStateTitles(const std::function<std::string()>& title) {
    // The block runs once per state, so both states get the same text.
    setTitle(title(), ui::ControlState::Normal);
    setTitle(title(), ui::ControlState::Disabled);
}

void CountDownButton::countDownButtonHandler(TouchedHandler handler) {
    handler_ = std::move(handler);
    // The target is added only once; later calls just swap the handler.
    if (handlerRegistered_) return;
    handlerRegistered_ = true;
    addTarget(sharedSelf<CountDownButton>(), &CountDownButton::touched, ui::ControlEvent::TouchUpInside);
}

void CountDownButton::touched() {
    if (handler_) handler_(*this, tag());
}

}  // namespace widgets
