/*
 * Runs a circular countdown that places itself on screen. Creation starts it through play. A
 * repeating one-second timer then calls changeContentLabelText, which lowers the count and at zero
 * runs the success block, then the delegate's callback, then stop. The timer's closure holds the
 * view strongly, so a running circle stays alive until stop or teardown releases the timer.
 * removeFromSuperview tells an explicit removal apart from a detach by a dying superview, and
 * stops only on the former.
 */
#include "widgets/RLKCircleCountDown.h"

#include "foundation/Format.h"
#include "foundation/Timer.h"
#include "shell/BaseViewController.h"
#include "widgets/VisibleScreen.h"

namespace widgets {

std::shared_ptr<RLKCircleCountDown> RLKCircleCountDown::playWithFrame(
    const ui::Rect& frame, std::weak_ptr<RLKCircleCountDownDelegate> delegate) {
    auto view = make(frame);
    view->setDelegate(std::move(delegate));
    return view;
}

std::shared_ptr<RLKCircleCountDown> RLKCircleCountDown::playWithFrame(const ui::Rect& frame, SuccessBlock success) {
    auto view = make(frame);
    view->setSuccess(std::move(success));
    return view;
}

RLKCircleCountDown::RLKCircleCountDown(const ui::Rect& frame) : ui::View(frame) {
    const ui::Color theme = shell::BaseViewController::themeColor();
    // A corner radius of half the frame's width turns a square frame into a circle.
    layer()->setCornerRadius(frame.width() / 2);
    layer()->setBorderWidth(kBorderWidth);
    layer()->setBorderColor(theme);
    contentLabel_ = ui::Label::make(bounds());
    contentLabel_->setTextColor(theme);
    contentLabel_->setTextAlignment(ui::TextAlignment::Center);
    contentLabel_->setAdjustsFontSizeToFitWidth(true);
    addSubview(contentLabel_);
}

void RLKCircleCountDown::didCreate() {
    ui::View::didCreate();
    play();
    // Not "counting" until the first tick.
    countDowning_ = false;
}

void RLKCircleCountDown::teardown() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    // Dropping the block at teardown releases whatever it captured.
    success_ = nullptr;
    ui::View::teardown();
}

void RLKCircleCountDown::play() {
    maxCount_ = kStartCount;
    showCount();
    // With no visible host view the circle is added nowhere, but the timer still starts.
    if (auto host = VisibleScreen::view()) host->addSubview(sharedSelf<RLKCircleCountDown>());
    ensureTimer();
    countDowning_ = true;
}

void RLKCircleCountDown::ensureTimer() {
    // A repeated play keeps the existing timer, so only the count goes back to 60 while the ticks
    // keep their phase.
    if (timer_) return;
    // Strong on purpose: the circle counts on while its timer runs.
    auto self = sharedSelf<RLKCircleCountDown>();
    timer_ = foundation::Timer::scheduled(
        kTickInterval, true, [self](foundation::Timer&) { self->changeContentLabelText(); },
        foundation::RunLoopMode::Default);
}

void RLKCircleCountDown::showCount() {
    contentLabel_->setText(foundation::Format::format("%zds", maxCount_));
}

void RLKCircleCountDown::changeContentLabelText() {
    countDowning_ = true;
    --maxCount_;
    showCount();
    if (maxCount_ > 0) return;
    if (success_) {
        // The block is copied before the call, so it survives a setSuccess made from inside it.
        SuccessBlock success = success_;
        success(*this);
    }
    if (auto d = delegate(); d && d->countDownSuccess) {
        auto callback = d->countDownSuccess;
        callback(*this);
    }
    // stop comes last, so both callbacks see the timer still set and isCountDowning still true.
    stop();
}

void RLKCircleCountDown::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    countDowning_ = false;
}

void RLKCircleCountDown::removeFromSuperview() {
    // A superview that is being destroyed still holds the circle's layer but can no longer be
    // reached strongly: its screen closed, and the circle counts on to 0.
    const bool superviewGoing = !superview() && layer()->superlayer();
    ui::View::removeFromSuperview();
    if (!superviewGoing) stop();
}

}  // namespace widgets
