#include "foundation/Timer.h"

#include <algorithm>

#include "foundation/RunLoop.h"

namespace foundation {

namespace {
constexpr double kMinInterval = 0.0001;
std::atomic<int> gLiveTimers{0};
}  // namespace

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats,
                                        std::function<void(Timer&)> fn, RunLoopMode mode) {
    QV_ASSERT_MAIN();
    auto timer = std::make_shared<Timer>(Token{}, interval, repeats, mode, std::move(fn));
    // The scheduled job's closure is the run loop's strong reference.
    std::weak_ptr<Timer> weak = timer;
    timer->id_ = RunLoop::main().schedule(
        timer->interval_, repeats ? timer->interval_ : 0.0, mode, [timer] { timer->fire(); },
        [weak] {
            if (auto t = weak.lock()) t->invalidate();
        });
    return timer;
}

Timer::Timer(Token, double interval, bool repeats, RunLoopMode mode, std::function<void(Timer&)> fn)
    : interval_(interval > kMinInterval ? interval : kMinInterval),
      repeats_(repeats),
      mode_(mode),
      fn_(std::make_shared<std::function<void(Timer&)>>(std::move(fn))) {
    ++gLiveTimers;
}

Timer::~Timer() { --gLiveTimers; }

int Timer::liveCount() { return gLiveTimers.load(); }

void Timer::fire() {
    if (!isValid()) return;
    auto self = shared_from_this();
    auto fn = fn_;  // stays alive even if the closure invalidates the timer
    if (fn && *fn) (*fn)(*this);
    if (!repeats_) invalidate();
}

void Timer::invalidate() {
    if (!valid_.exchange(false)) return;
    auto self = weak_from_this().lock();  // the loop's reference may be the last one
    auto fn = std::move(fn_);
    fn_.reset();
    RunLoop::main().cancel(id_);
    // fn (and with it the target, unless a call is in progress) goes here.
}

}  // namespace foundation
