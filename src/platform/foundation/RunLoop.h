#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Clock.h"
#include "foundation/RunLoopMode.h"

namespace foundation {

// The application's one main run loop.
//
// Work it runs, one job per turn:
//  - posts (post): any thread, FIFO, always on a later turn, in every mode;
//  - delayed calls (postAfter, performAfterDelay), timers and display links:
//    each has a deadline on the loop's clock and a mode.
// Due work runs in deadline order, ties in creation order; posts that are
// ready run before the next timed job. While tracking, Default-mode jobs wait;
// when tracking ends, whatever became due fires (a repeating job once, then
// back on its own grid, missed ticks skipped).
//
// Driving it:
//  - the application calls run() and, from any thread, stop();
//  - tests install a VirtualClock with resetMain() and then use
//    runUntilIdle(), advance(dt) and runUntil(pred, realTimeout).
//
// Thread rules: post/postAfter/cancel/stop/now/wallNow are safe from any
// thread; everything else belongs to the main thread. Jobs always run on the
// thread that drives the loop, never under the loop's lock, so a job may post,
// schedule, cancel or drive the loop again (a nested turn).
class RunLoop {
public:
    // The main loop, created on first use with a RealClock. The thread that
    // first calls main() (or resetMain) is the main thread.
    static RunLoop& main();
    // Tests: drops all pending work (timers and display links are
    // invalidated, so their closures are released), clears tracking and the
    // deferred releases, installs `clock` and makes the calling thread the
    // main thread. What those releases defer, post or schedule in turn is
    // dropped too, until nothing is left: the fresh state starts empty, however
    // deep a released view tree was. The loop object itself stays the same.
    static void resetMain(std::shared_ptr<Clock> clock);

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Clock& clock();
    double now() const;
    double wallNow() const;

    // Runs fn on a later turn of the main loop. Thread-safe, FIFO.
    void post(std::function<void()> fn);
    // A post another thread will make (a thread of its own handing its result back): until it is
    // made with postPromised() or called off with dropPromise(), a loop on a virtual clock
    // (tests, benchmarks) counts it as work ready now, so runUntilIdle(), advance() and
    // runUntil() wait for it in real time (a minute at most, then a warning) rather than end or
    // move the clock past it. The application's loop does not wait: run() takes the post when
    // it comes. Thread-safe; keep each promise exactly once.
    void promisePost();
    void postPromised(std::function<void()> fn);
    void dropPromise();
    // Runs fn once `delay` seconds from now in `mode`; returns an id for cancel().
    uint64_t postAfter(double delay, std::function<void()> fn,
                       RunLoopMode mode = RunLoopMode::Common);
    // Cancels a delayed call (postAfter or performAfterDelay). Unknown or
    // already-run ids are ignored.
    void cancel(uint64_t id);

    // A delayed call keyed by (target, selector) so it can be cancelled by
    // key. The target is only a key: it is never dereferenced, and the
    // closure decides what it keeps alive.
    void performAfterDelay(const void* target, std::string selector, double delay,
                           std::function<void()> fn, RunLoopMode mode = RunLoopMode::Default);
    void cancelPreviousPerformRequests(const void* target, const std::string& selector);
    void cancelPreviousPerformRequests(const void* target);

    void setTracking(bool tracking);
    bool isTracking() const;

    // Runs posts and timed jobs due at the current time until none is ready.
    // Never spins on repeating work: a repeating job's next deadline is in
    // the future. A job that keeps re-posting itself is cut off after a
    // generous allowance (logged).
    void runUntilIdle();
    // Moves the (virtual) clock forward by dt, firing everything due on the
    // way in time order with the clock set to each job's deadline, then sets
    // the clock to the end point and runs what is ready there. With a real
    // clock it only runs what is due.
    void advance(double dt);
    // Runs ready work and waits in real time for posts from other threads
    // until pred() holds or realTimeoutSeconds pass. Returns pred(). pred()
    // is checked after every wake-up and at least every 10 ms.
    bool runUntil(const std::function<bool()>& pred, double realTimeoutSeconds);
    // The application loop: runs work, sleeping until the next deadline or a
    // post, until stop(). A stop() that arrives before run() makes the next
    // run() return at once.
    void run();
    void stop();

    bool isMainThread() const;

    // Keeps obj alive until the current top-level turn ends (nested turns do
    // not count), or, when called outside any turn, until the next turn (or
    // the end of the next top-level runUntilIdle/advance/runUntil) ends.
    void deferRelease(std::shared_ptr<void> obj);

    // Number of timed jobs (delayed calls, timers, display links) scheduled.
    size_t scheduledCount() const;
    // Number of posts waiting.
    size_t postedCount() const;
    // Number of objects handed to deferRelease that wait for their turn to end. Releasing one
    // may defer others (a view's subviews), which wait for the turn after.
    size_t deferredCount() const;

private:
    friend class Timer;
    friend class DisplayLink;
    struct Impl;

    explicit RunLoop(std::shared_ptr<Clock> clock);
    ~RunLoop();

    // Used by Timer and DisplayLink: a job every `period` seconds, first at
    // now + firstDelay (period <= 0: once). `onDrop` runs (outside the lock)
    // when resetMain throws the job away, so its owner can invalidate itself.
    uint64_t schedule(double firstDelay, double period, RunLoopMode mode, std::function<void()> fn,
                      std::function<void()> onDrop);
    // Changes a repeating job's period and mode; its next deadline stays.
    void retime(uint64_t id, double period, RunLoopMode mode);

    std::unique_ptr<Impl> impl_;
};

}  // namespace foundation

// Cheap check that the caller is on the main loop's thread; compiled out
// with NDEBUG (release and RelWithDebInfo builds).
#ifdef NDEBUG
#define QV_ASSERT_MAIN() ((void)0)
#else
#define QV_ASSERT_MAIN() \
    assert(::foundation::RunLoop::main().isMainThread() && "must run on the main loop")
#endif
