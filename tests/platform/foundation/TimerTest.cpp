/*
 * Exercises Timer on the main RunLoop of MainLoopTest, whose clock is virtual: advance() moves
 * time and runs whatever falls due, so the times recorded through RunLoop::main().now() are exact
 * up to rounding. The tests cover one-shot and repeating timers, manual fire(), interval clamping,
 * what the callback's captures keep alive, and run-loop modes. A repeating timer fires on a fixed
 * grid set by its start and interval; after a stretch in which it could not run, it fires once and
 * then rejoins the grid. Invalidation releases the closure and the run loop's reference, which is
 * how owner cycles are broken.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "support/MainLoopFixture.h"

using foundation::RunLoop;
using foundation::RunLoopMode;
using foundation::Timer;

namespace {

// Matches a list of clock times, allowing for rounding in the sums.
::testing::Matcher<const std::vector<double>&> At(std::initializer_list<double> times) {
    // Each expected time is matched within 1e-9, because clock sums such as 0.4 + 0.8 are not
    // exact in binary.
    std::vector<::testing::Matcher<const double&>> each;
    for (double t : times) each.push_back(::testing::DoubleNear(t, 1e-9));
    return ::testing::ElementsAreArray(each);
}

class TimerTest : public MainLoopTest {
protected:
    // Fire times of a timer.
    std::vector<double> fires;
    // Captures this, so every timer built with it appends to the fixture's fires vector.
    std::function<void(Timer&)> record() {
        return [this](Timer&) { fires.push_back(RunLoop::main().now()); };
    }
};

TEST_F(TimerTest, OneShotFiresOnceThenInvalidatesItself) {
    bool validDuringCall = false;
    // validDuringCall shows that a one-shot timer is still valid while its callback runs and is
    // invalidated only after it.
    auto timer = Timer::scheduled(1.5, false, [&](Timer& t) {
        validDuringCall = t.isValid();
        fires.push_back(RunLoop::main().now());
    });
    EXPECT_TRUE(timer->isValid());
    EXPECT_FALSE(timer->repeats());
    advance(1.0);
    EXPECT_TRUE(fires.empty());
    // The deadline of 1.5 falls inside this step, and the recorded time is 1.5, not 6.0: the loop
    // runs a timer at its due time while advancing.
    advance(5.0);
    EXPECT_THAT(fires, At({1.5}));
    EXPECT_TRUE(validDuringCall);
    EXPECT_FALSE(timer->isValid());
    // A fired one-shot leaves no entry scheduled on the loop.
    EXPECT_EQ(loop().scheduledCount(), 0u);
}

TEST_F(TimerTest, RepeatingFiresOnItsGridUntilInvalidatedFromItsOwnCallback) {
    auto timer = Timer::scheduled(1.0, true, [this](Timer& t) {
        fires.push_back(RunLoop::main().now());
        // Invalidating from inside its own callback stops the timer: ten seconds pass, yet it
        // fires only at 1, 2 and 3.
        if (fires.size() == 3) t.invalidate();
    });
    advance(10);
    EXPECT_THAT(fires, At({1.0, 2.0, 3.0}));
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, FireRunsAtOnceWithoutMovingTheGrid) {
    auto repeating = Timer::scheduled(1.0, true, record());
    advance(0.4);
    // fire() at 0.4 runs the callback at once but leaves the next scheduled fire at 1.0, not 1.4.
    repeating->fire();
    advance(0.8);
    EXPECT_THAT(fires, At({0.4, 1.0}));
    EXPECT_TRUE(repeating->isValid());
    repeating->invalidate();
    repeating->fire();  // invalid: nothing
    EXPECT_EQ(fires.size(), 2u);

    fires.clear();
    auto oneShot = Timer::scheduled(1.0, false, record());
    // A manual fire counts as the one-shot's only fire and invalidates it, so its deadline never
    // comes; the recorded 1.2 is this call's time, the clock having reached 0.4 + 0.8.
    oneShot->fire();
    EXPECT_FALSE(oneShot->isValid());
    advance(2);
    EXPECT_THAT(fires, At({1.2}));
}

TEST_F(TimerTest, TinyIntervalsAreClamped) {
    auto timer = Timer::scheduled(0.0, true, [](Timer&) {});
    // Zero and negative intervals are both raised to 0.0001 seconds.
    EXPECT_DOUBLE_EQ(timer->interval(), 0.0001);
    auto negative = Timer::scheduled(-3, false, [](Timer&) {});
    EXPECT_DOUBLE_EQ(negative->interval(), 0.0001);
    // Invalidated by hand because a repeating timer otherwise stays scheduled on the loop after
    // the test.
    timer->invalidate();
    negative->invalidate();
}

TEST_F(TimerTest, HoldsItsTargetAndCountsAsLiveUntilInvalidated) {
    struct Target {
        int ticks = 0;
    };
    // Counted against a baseline instead of zero, so timers left live elsewhere do not affect the
    // result.
    const int baseline = Timer::liveCount();
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> weakTarget = target;
    // Only a weak_ptr is kept, so the timer lives through the run loop's reference alone, and
    // after the reset below its closure is target's only owner.
    std::weak_ptr<Timer> weakTimer =
        Timer::scheduled(1.0, true, [target](Timer&) { ++target->ticks; });
    target.reset();

    advance(3);  // nobody but the run loop refers to the timer, and it keeps going
    ASSERT_FALSE(weakTarget.expired());
    EXPECT_EQ(weakTarget.lock()->ticks, 3);
    ASSERT_FALSE(weakTimer.expired());
    EXPECT_EQ(Timer::liveCount(), baseline + 1);

    // This one call releases the closure, which frees target, and the loop's reference, which
    // frees the timer once the temporary from lock() is gone.
    weakTimer.lock()->invalidate();
    EXPECT_TRUE(weakTarget.expired());
    EXPECT_TRUE(weakTimer.expired());
    EXPECT_EQ(Timer::liveCount(), baseline);
}

TEST_F(TimerTest, OwnerCycleIsBrokenByInvalidateInTeardown) {
    // The usual shape: a view owns its timer and the timer's closure owns the view.
    struct View {
        std::shared_ptr<Timer> timer;
        int ticks = 0;
        void stop() { timer->invalidate(); }
    };
    auto view = std::make_shared<View>();
    std::weak_ptr<View> weak = view;
    // The view owns the timer and the closure owns the view, so neither would be freed without
    // invalidate().
    view->timer = Timer::scheduled(1.0, true, [view](Timer&) { ++view->ticks; });
    view->timer->invalidate();  // drops the closure, and so the cycle
    view.reset();
    EXPECT_TRUE(weak.expired());

    // A one-shot timer releases its target after firing by itself.
    auto once = std::make_shared<View>();
    std::weak_ptr<View> weakOnce = once;
    once->timer = Timer::scheduled(1.0, false, [once](Timer&) { ++once->ticks; });
    once.reset();
    // The pending one-shot's closure keeps once alive; after firing at 1 the timer drops the
    // closure without an invalidate() call.
    EXPECT_FALSE(weakOnce.expired());
    advance(1);
    EXPECT_TRUE(weakOnce.expired());
}

TEST_F(TimerTest, TargetWhoseDestructorInvalidatesAgainIsSafe) {
    struct Target {
        std::weak_ptr<Timer> timer;
        ~Target() {
            if (auto t = timer.lock()) t->invalidate();  // re-entrant: already invalid
        }
    };
    auto target = std::make_shared<Target>();
    auto timer = Timer::scheduled(1.0, true, [target](Timer&) {});
    target->timer = timer;
    // After the reset the closure is target's only owner, so invalidate() below destroys target,
    // and its destructor calls invalidate() again on the same timer from inside that call.
    target.reset();
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, ModesAcrossTrackingAndCatchUpSkipsMissedTicks) {
    std::vector<double> common;
    auto defaultTimer = Timer::scheduled(1.0, true, record(), RunLoopMode::Default);
    auto commonTimer = Timer::scheduled(
        1.0, true, [&](Timer&) { common.push_back(RunLoop::main().now()); }, RunLoopMode::Common);
    EXPECT_EQ(defaultTimer->mode(), RunLoopMode::Default);

    advance(1.0);  // both tick at 1
    // While tracking, only Common-mode timers run; the Default-mode timer waits.
    loop().setTracking(true);
    advance(3.5);  // 1.0 .. 4.5: only the common timer
    EXPECT_THAT(fires, At({1.0}));
    EXPECT_THAT(common, At({1.0, 2.0, 3.0, 4.0}));

    loop().setTracking(false);
    // The default timer missed 2, 3 and 4 and fires once at the current time, 4.5; its next fire
    // is back on the grid at 5.0, not 5.5.
    runUntilIdle();  // one catch-up tick, not three
    EXPECT_THAT(fires, At({1.0, 4.5}));
    advance(1.0);  // back on the grid: 5.0
    EXPECT_THAT(fires, At({1.0, 4.5, 5.0}));

    // A stalled loop (app in the background) catches up the same way.
    stall(10.2);  // now 15.7
    // stall() moved the clock 10.2 seconds without running timers, from 5.5 to 15.7, so again
    // there is one fire now and the next at 16.0 on the grid.
    runUntilIdle();
    EXPECT_THAT(fires, At({1.0, 4.5, 5.0, 15.7}));
    advance(0.3);
    EXPECT_THAT(fires, At({1.0, 4.5, 5.0, 15.7, 16.0}));

    // Both timers repeat, so they are invalidated to leave nothing scheduled on the loop.
    defaultTimer->invalidate();
    commonTimer->invalidate();
}

}  // namespace
