/*
 * Exercises the main RunLoop on a virtual clock through the MainLoopTest fixture, whose loop(),
 * advance(), stall() and runUntilIdle() drive it. Tests schedule immediate posts, delayed calls,
 * keyed perform requests, repeating Timers and DisplayLinks. They then move virtual time and
 * compare what fired, and when, against a Trace of (name, now()) pairs. Run-loop modes and
 * tracking decide which delayed work may fire, and further tests cover deferred releases, promised
 * posts from other threads, stop and resetMain. RunLoop::resetMain with a fresh VirtualClock drops
 * all pending work, and some tests call it to start a case over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/DisplayLink.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "support/MainLoopFixture.h"

using foundation::DisplayLink;
using foundation::RunLoop;
using foundation::RunLoopMode;
using foundation::Timer;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// Records (event, clock time) pairs.
struct Trace {
    // Each entry is a label and the main loop's now() at the moment the returned callback ran.
    std::vector<std::pair<std::string, double>> events;
    // The returned callback captures this, so the Trace must outlive every callback it hands out.
    // Time is read when the callback runs, not when mark is called.
    std::function<void()> mark(std::string name) {
        return [this, name] { events.emplace_back(name, RunLoop::main().now()); };
    }
};

// Adds nothing of its own; the fixture supplies the loop and the calls that drive it.
class RunLoopTest : public MainLoopTest {};

TEST_F(RunLoopTest, PostsRunFifoOnLaterTurnsNeverInsideTheCall) {
    std::vector<int> order;
    // The first job posts from inside itself. The expected order 1,2,3,4 shows the nested post
    // joins the queue behind job 3 rather than running within the call.
    loop().post([&] {
        order.push_back(1);
        loop().post([&] { order.push_back(4); });
        order.push_back(2);  // the nested post has not run yet
    });
    loop().post([&] { order.push_back(3); });
    // post only queues; nothing runs until the loop is driven.
    EXPECT_TRUE(order.empty());
    runUntilIdle();
    EXPECT_THAT(order, ElementsAre(1, 2, 3, 4));
    // Once idle, the post queue is empty.
    EXPECT_EQ(loop().postedCount(), 0u);
}

TEST_F(RunLoopTest, AdvanceFiresEverythingInTimeOrderAtItsDeadline) {
    Trace trace;
    int anchor = 0;
    // Expected order, worked through: post@0 runs first, at time 0. At 0.5 the job adds nested1.0
    // (0.5+0.5=1.0) and a post, which runs before anything timed. At 1.0 three items tie and fire
    // in creation order: perform1, after1-tie, then nested1.0. The 1.5 s repeating timer ticks at
    // 1.5 and 3.0, but not at 4.5, which is past 3.2.
    loop().postAfter(2.0, trace.mark("after2"));
    // The address of anchor only serves as the key of the perform request.
    loop().performAfterDelay(&anchor, "perform", 1.0, trace.mark("perform1"));
    auto timer = Timer::scheduled(1.5, true, [&](Timer&) { trace.mark("timer")(); });
    loop().postAfter(1.0, trace.mark("after1-tie"));  // same deadline as perform1, created later
    loop().postAfter(0.5, [&] {
        trace.mark("after0.5")();
        // Work scheduled from inside a job fires within the same advance...
        loop().postAfter(0.5, trace.mark("nested1.0"));
        // ...and a post runs before the next timed job.
        loop().post(trace.mark("post@0.5"));
    });
    loop().post(trace.mark("post@0"));

    advance(3.2);

    EXPECT_THAT(trace.events,
                ElementsAre(Pair("post@0", 0.0), Pair("after0.5", 0.5), Pair("post@0.5", 0.5),
                            Pair("perform1", 1.0), Pair("after1-tie", 1.0), Pair("nested1.0", 1.0),
                            Pair("timer", 1.5), Pair("after2", 2.0), Pair("timer", 3.0)));
    // advance leaves the clock at its target, even though the last event was at 3.0.
    EXPECT_DOUBLE_EQ(loop().now(), 3.2);
    // The repeating timer is stopped here so it does not keep firing after the test.
    timer->invalidate();
}

TEST_F(RunLoopTest, AdvanceMovesWallTimeWithTheClock) {
    const double wall0 = loop().wallNow();
    // A fresh virtual clock starts its wall time at this constant, not at the real time.
    EXPECT_DOUBLE_EQ(wall0, foundation::VirtualClock::kDefaultWallStart);
    advance(2.5);
    EXPECT_DOUBLE_EQ(loop().wallNow(), wall0 + 2.5);
    // stall moves time without running anything, yet wall time still follows: 2.5 + 10 gives 12.5
    // on both clocks.
    stall(10);
    EXPECT_DOUBLE_EQ(loop().wallNow(), wall0 + 12.5);
    EXPECT_DOUBLE_EQ(loop().now(), 12.5);
}

TEST_F(RunLoopTest, DelayedCallsCanBeCancelledAndZeroDelayIsDueNow) {
    int ran = 0;
    // postAfter returns the id that cancel takes.
    const uint64_t cancelled = loop().postAfter(1.0, [&] { ran += 100; });
    loop().postAfter(0.0, [&] { ran += 1; });
    loop().postAfter(-5.0, [&] { ran += 10; });  // negative delays count as zero
    loop().cancel(cancelled);
    loop().cancel(cancelled);  // twice, harmless
    loop().cancel(987654);     // unknown id, harmless
    runUntilIdle();
    // 11 is 1 from the zero delay plus 10 from the negative one. Both are due now, so runUntilIdle
    // runs them without moving time, and the cancelled 100 never comes.
    EXPECT_EQ(ran, 11);
    advance(5);
    EXPECT_EQ(ran, 11);
    // No delayed entry is left, so the cancelled one was removed, not just skipped.
    EXPECT_EQ(loop().scheduledCount(), 0u);
}

TEST_F(RunLoopTest, CancelPreviousPerformRequestsByKey) {
    int a = 0, b = 0;
    std::vector<std::string> fired;
    // Requests are keyed by target pointer and name. A second request with the same key is kept
    // alongside the first, since cancelling by that key must remove both.
    loop().performAfterDelay(&a, "hide", 2.0, [&] { fired.push_back("a.hide#1"); });
    loop().performAfterDelay(&a, "hide", 3.0, [&] { fired.push_back("a.hide#2"); });
    loop().performAfterDelay(&a, "show", 2.0, [&] { fired.push_back("a.show"); });
    loop().performAfterDelay(&b, "hide", 2.0, [&] { fired.push_back("b.hide"); });
    loop().performAfterDelay(&b, "show", 2.0, [&] { fired.push_back("b.show"); });

    loop().cancelPreviousPerformRequests(&a, "hide");  // both a.hide requests
    // Without a name, every request of that target is dropped.
    loop().cancelPreviousPerformRequests(&b);          // everything of b
    advance(5);
    // Only a.show survives: a's two hide requests and both of b's were cancelled.
    EXPECT_THAT(fired, ElementsAre("a.show"));
}

TEST_F(RunLoopTest, TrackingPausesDefaultModeWorkOnly) {
    struct Case {
        RunLoopMode mode;
        bool firesWhileTracking;
        bool firesAfterTracking;
    };
    // After tracking ends, the expected count is 1 if either flag holds, because work that already
    // fired while tracking is not run again.
    const Case cases[] = {
        {RunLoopMode::Default, false, true},
        {RunLoopMode::Common, true, true},
        {RunLoopMode::Tracking, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each case starts on a fresh loop and clock, so now() reads exactly 2.0 at its end.
        RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
        int delayed = 0, perform = 0, posted = 0;
        loop().postAfter(
            1.0, [&] { ++delayed; }, c.mode);
        loop().performAfterDelay(
            this, "sel", 1.0, [&] { ++perform; }, c.mode);

        loop().setTracking(true);
        EXPECT_TRUE(loop().isTracking());
        loop().post([&] { ++posted; });  // posts run in every mode
        advance(2.0);
        EXPECT_EQ(posted, 1);
        EXPECT_EQ(delayed, c.firesWhileTracking ? 1 : 0);
        EXPECT_EQ(perform, c.firesWhileTracking ? 1 : 0);

        loop().setTracking(false);
        runUntilIdle();  // what became due while tracking fires now, at the current time
        const int expected = (c.firesWhileTracking || c.firesAfterTracking) ? 1 : 0;
        EXPECT_EQ(delayed, expected);
        EXPECT_EQ(perform, expected);
        EXPECT_DOUBLE_EQ(loop().now(), 2.0);
    }
}

TEST_F(RunLoopTest, EndingTrackingInsideAJobNeverMovesTheClockBack) {
    // The Default-mode job is due at 1.0 but is held back by tracking. The Common-mode job at 3.0
    // ends tracking, so the held job fires then, at 3.0.
    std::vector<double> at;
    loop().postAfter(
        1.0, [&] { at.push_back(loop().now()); }, RunLoopMode::Default);
    loop().postAfter(
        3.0, [&] { loop().setTracking(false); }, RunLoopMode::Common);
    loop().setTracking(true);
    advance(4);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_DOUBLE_EQ(at[0], 3.0);  // fired when tracking ended, not rewound to 1.0
    EXPECT_DOUBLE_EQ(loop().now(), 4.0);
}

TEST_F(RunLoopTest, RunUntilIdleDoesNotSpinOnRepeatingWork) {
    int timerTicks = 0, linkTicks = 0;
    // A repeating timer with a zero interval could be due again at once. runUntilIdle must still
    // return rather than treat it as endless work.
    auto timer = Timer::scheduled(
        0.0, true, [&](Timer&) { ++timerTicks; }, RunLoopMode::Common);
    auto link = DisplayLink::create([&](DisplayLink&) { ++linkTicks; });
    link->add(RunLoopMode::Common);
    runUntilIdle();
    // runUntilIdle does not move time, and neither source had reached a deadline.
    EXPECT_EQ(timerTicks, 0);
    EXPECT_EQ(linkTicks, 0);

    stall(0.00105);  // past several deadlines without running: one catch-up tick each
    runUntilIdle();
    EXPECT_EQ(timerTicks, 1);
    EXPECT_EQ(linkTicks, 0);  // first frame is 1/60 s away

    advance(0.001);  // then back on the 0.0001 s grid
    // One catch-up tick plus about ten more in 0.001 s at a 0.0001 s step makes 11, give or take
    // one at the grid edges.
    EXPECT_NEAR(timerTicks, 11, 1);
    timer->invalidate();
    link->invalidate();
}

TEST_F(RunLoopTest, RunawayRepostingIsCutOffAndLogged) {
    std::vector<std::string> lines;
    foundation::Log::setCapture([&](const std::string& line) { lines.push_back(line); });
    long runs = 0;
    // The job re-posts itself forever. runUntilIdle has to cut it off and log a line that contains
    // "re-posting".
    std::function<void()> again = [&] {
        ++runs;
        loop().post(again);
    };
    loop().post(again);
    runUntilIdle();  // returns although the job never stops re-posting
    foundation::Log::setCapture(nullptr);
    // The bounds only say the cutoff is neither immediate nor missing; the exact limit is not
    // fixed here.
    EXPECT_GT(runs, 1000);
    EXPECT_LT(runs, 10'000'000);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("re-posting"), std::string::npos);

    // A zero-delay call that reschedules itself is cut off the same way.
    RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    // Discards log output for the second case.
    foundation::Log::setCapture([](const std::string&) {});
    runs = 0;
    std::function<void()> later = [&] {
        ++runs;
        // A zero delay keeps the call due at the current time, so this chain alone would keep
        // advance(1) from reaching its target.
        loop().postAfter(0, later);
    };
    loop().postAfter(0, later);
    advance(1);
    foundation::Log::setCapture(nullptr);
    EXPECT_GT(runs, 1000);
    // A fresh loop drops the call still queued when the chain was cut off.
    RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
}

TEST_F(RunLoopTest, DeferredReleaseWaitsForTheEndOfTheTopLevelTurn) {
    auto obj = std::make_shared<int>(42);
    std::weak_ptr<int> weak = obj;
    bool aliveAfterNestedTurn = false;
    loop().post([&] {
        // Ownership moves into the loop, which leaves obj empty.
        loop().deferRelease(std::move(obj));
        loop().post([] {});
        // A runUntilIdle nested inside a job is not the top-level turn, so the deferred object
        // must still be held when it returns.
        loop().runUntilIdle();  // a nested turn ends here; the object must survive it
        aliveAfterNestedTurn = !weak.expired();
        // This check runs on a later top-level turn, after the outer turn has released the object.
        loop().post([&] { EXPECT_TRUE(weak.expired()); });  // the next turn no longer sees it
    });
    runUntilIdle();
    EXPECT_TRUE(aliveAfterNestedTurn);
    EXPECT_TRUE(weak.expired());

    // Outside any turn: kept until the next turn (or drive) ends.
    auto later = std::make_shared<int>(7);
    std::weak_ptr<int> weakLater = later;
    loop().deferRelease(std::move(later));
    EXPECT_FALSE(weakLater.expired());
    // deferredCount counts objects held but not yet released.
    EXPECT_EQ(loop().deferredCount(), 1u);
    runUntilIdle();
    EXPECT_TRUE(weakLater.expired());
    EXPECT_EQ(loop().deferredCount(), 0u);

    // What a release defers waits for the turn after: the count says so.
    struct DefersOnRelease {
        std::shared_ptr<int> inner = std::make_shared<int>(1);
        // The destructor defers another object while the loop is releasing, so that object waits
        // for one more turn.
        ~DefersOnRelease() { RunLoop::main().deferRelease(std::move(inner)); }
    };
    auto outer = std::make_shared<DefersOnRelease>();
    std::weak_ptr<int> weakInner = outer->inner;
    loop().deferRelease(std::move(outer));
    runUntilIdle();
    // After the first drive, outer is gone, but inner, deferred during that release, is still
    // held.
    EXPECT_FALSE(weakInner.expired());
    EXPECT_EQ(loop().deferredCount(), 1u);
    runUntilIdle();
    EXPECT_TRUE(weakInner.expired());
    EXPECT_EQ(loop().deferredCount(), 0u);
}

TEST_F(RunLoopTest, PostsFromSeveralThreadsArriveInPerThreadOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::vector<int>> seen(kThreads);
    int total = 0;
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread posts 0..499 in order; the loop then runs the jobs on the main thread.
        threads.emplace_back([&, t] {
            if (!RunLoop::main().isMainThread()) ++offMain;
            for (int i = 0; i < kPerThread; ++i) {
                RunLoop::main().post([&, t, i] {
                    seen[t].push_back(i);
                    ++total;
                });
            }
        });
    }
    // runUntil drives the loop until the predicate holds, or until 30 s of real time pass. seen
    // and total are touched only by jobs on the main thread, so they need no atomics.
    EXPECT_TRUE(loop().runUntil([&] { return total == kThreads * kPerThread; }, 30.0));
    // The threads are joined only after the loop has drained their posts, because they may still
    // be posting while the loop runs.
    for (auto& th : threads) th.join();
    EXPECT_EQ(offMain.load(), kThreads);
    EXPECT_TRUE(loop().isMainThread());
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        // Order within each thread is checked; the interleaving across threads is not.
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(RunLoopTest, APromisedPostIsWaitedForBeforeTheClockMovesOrTheLoopGoesIdle) {
    Trace trace;
    for (bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "dropped");
        trace.events.clear();
        std::atomic<bool> go{false};
        // promisePost tells the loop that one post from another thread is still owed. advance must
        // not move the clock, or treat the loop as idle, until postPromised or dropPromise
        // arrives.
        loop().promisePost();
        // The other thread hands its result back only once the loop has started this drive, so
        // the loop must wait for it rather than find it already there.
        std::thread worker([&] {
            while (!go.load()) std::this_thread::yield();
            if (kept) {
                RunLoop::main().postPromised(trace.mark("promised"));
            } else {
                RunLoop::main().dropPromise();
            }
        });
        // go is set only from a job, so the worker answers after the drive has started.
        loop().post([&] { go = true; });
        loop().postAfter(1.0, trace.mark("timer"));
        const double start = loop().now();
        advance(2);
        worker.join();
        if (kept) {
            // The promised job runs at the start time, before the clock moves on to the timer at
            // start+1.
            EXPECT_THAT(trace.events, ElementsAre(Pair("promised", start), Pair("timer", start + 1)));
        } else {
            // dropPromise ends the wait without adding a job.
            EXPECT_THAT(trace.events, ElementsAre(Pair("timer", start + 1)));
        }
    }
    // Nothing promised: nothing waits.
    EXPECT_TRUE(loop().runUntil([] { return true; }, 0));
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsRealTimeout) {
    // The predicate never holds, so runUntil returns false after about 20 ms of real time.
    EXPECT_FALSE(loop().runUntil([] { return false; }, 0.02));
    // A predicate that already holds returns true at once, even with a zero timeout.
    EXPECT_TRUE(loop().runUntil([] { return true; }, 0.0));
}

TEST_F(RunLoopTest, RunReturnsOnStopFromAJobOrAnotherThread) {
    loop().stop();  // a stop before run() is not lost
    // Returns at once, because the earlier stop was kept.
    loop().run();

    int ran = 0;
    loop().post([&] {
        ++ran;
        loop().stop();
    });
    loop().run();
    EXPECT_EQ(ran, 1);

    // The stop arrives as a post from another thread, and run() returns once that job has run on
    // the loop.
    std::thread other([] { RunLoop::main().post([] { RunLoop::main().stop(); }); });
    loop().run();
    other.join();
}

TEST_F(RunLoopTest, ResetDropsPendingWorkAndReleasesTimerTargets) {
    auto target = std::make_shared<int>(1);
    std::weak_ptr<int> weak = target;
    int ran = 0;
    // The timer's callback holds the only reference to target besides the local one, which is
    // reset below.
    auto timer = Timer::scheduled(1.0, true, [target, &ran](Timer&) { ++ran; });
    loop().postAfter(1.0, [&] { ++ran; });
    loop().post([&] { ++ran; });
    target.reset();
    // Still alive, because the scheduled timer's callback owns a copy.
    EXPECT_FALSE(weak.expired());

    // Resetting drops the timer with its callback and the queued jobs, and invalidates the timer.
    RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(timer->isValid());
    advance(5);
    // None of the three dropped jobs run afterwards.
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(loop().scheduledCount(), 0u);
}

TEST_F(RunLoopTest, ResetDropsWhatItsReleasesDeferPostOrScheduleUntilNothingIsLeft) {
    // Runs its action as it dies, as a view defers its subviews or an owner's teardown posts.
    struct OnRelease {
        explicit OnRelease(std::function<void()> a) : action(std::move(a)) {}
        // The destructor runs the action, so work can be queued in the middle of a teardown.
        ~OnRelease() { action(); }
        std::function<void()> action;
    };
    std::vector<std::weak_ptr<void>> dropped;
    // A chain five deep: each link hands the next to deferRelease as it goes.
    std::shared_ptr<void> next;
    for (int i = 0; i < 5; ++i) {
        // Each new link captures the previous one. Releasing the head defers the next, five levels
        // down, so the reset has to keep releasing until none remain.
        auto link = std::make_shared<OnRelease>([next] { RunLoop::main().deferRelease(next); });
        dropped.push_back(link);
        next = link;
    }
    loop().deferRelease(std::move(next));
    // A dropped post and a dropped timer whose captures post, schedule and start a timer as they die.
    int ran = 0;
    std::shared_ptr<Timer> bornInTheReset;
    auto payload = std::make_shared<int>(7);
    dropped.push_back(payload);
    // The destructor posts, schedules and starts a timer, each capturing payload, so payload lives
    // on in work created during the reset.
    auto dying = std::make_shared<OnRelease>([&, payload] {
        RunLoop::main().post([&ran, payload] { ++ran; });
        RunLoop::main().postAfter(1.0, [&ran, payload] { ++ran; });
        bornInTheReset = Timer::scheduled(1.0, true, [&ran, payload](Timer&) { ++ran; });
    });
    // From here on, payload lives only in the capture of dying.
    payload.reset();
    loop().post([dying] {});
    // dying is now shared by the queued post and this timer. The reset releases both, and the last
    // release runs the action.
    auto timer = Timer::scheduled(1.0, false, [dying = std::move(dying)](Timer&) {});

    RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    // Every link of the chain and the payload must be gone, however many rounds the reset needed.
    for (size_t i = 0; i < dropped.size(); ++i) EXPECT_TRUE(dropped[i].expired()) << "object " << i;
    EXPECT_EQ(loop().deferredCount(), 0u);
    EXPECT_EQ(loop().postedCount(), 0u);
    EXPECT_EQ(loop().scheduledCount(), 0u);
    ASSERT_TRUE(bornInTheReset);
    // A timer started while the reset was releasing things is invalidated as well.
    EXPECT_FALSE(bornInTheReset->isValid());
    advance(5);
    EXPECT_EQ(ran, 0);
}

TEST_F(RunLoopTest, AResetGivesUpOnWhatRemakesItselfAsItDiesAndSaysSo) {
    // Static, so the destructor of the local struct, which cannot capture, can still read it.
    static bool remake;
    remake = true;
    // Posts its own successor as it dies, for as long as `remake` holds.
    struct Phoenix {
        ~Phoenix() {
            // Each destruction posts a job that owns a new Phoenix, an unending chain while remake
            // is true.
            if (remake) RunLoop::main().post([next = std::make_shared<Phoenix>()] {});
        }
    };
    std::vector<std::string> lines;
    foundation::Log::setCapture([&](const std::string& line) { lines.push_back(line); });
    loop().post([first = std::make_shared<Phoenix>()] {});
    RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());  // returns although it never ends
    foundation::Log::setCapture(nullptr);
    // The reset logs once and returns, leaving one posted job behind.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("kept deferring, posting or scheduling"), std::string::npos) << lines[0];
    EXPECT_EQ(loop().postedCount(), 1u);

    remake = false;
    // With remake false, the leftover Phoenix dies without a successor, so this reset ends with
    // nothing queued.
    RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    EXPECT_EQ(loop().postedCount(), 0u);
}

}  // namespace
