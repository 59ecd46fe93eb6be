#include "foundation/RunLoop.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/Log.h"
#include "foundation/RealClock.h"
#include "foundation/VirtualClock.h"

namespace foundation {

namespace {

// How many jobs a single drive call runs at one instant beyond what was
// pending when it started, before it decides a job keeps re-posting itself.
constexpr size_t kBusyAllowance = 100000;
// Shortest repeat period; keeps a zero-interval repeating job from firing
// more than once per instant.
constexpr double kMinPeriod = 0.0001;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// How long (real seconds) a loop on a virtual clock waits for a promised post before it logs
// the promise as broken and stops waiting for it.
constexpr double kPromiseWaitSeconds = 60;
// drain() limit meaning "whatever is due at the clock's current time".
constexpr double kUntilNow = -kInfinity;
// How many rounds a reset drops what the previous round's releases left before it gives up on
// something that keeps re-creating itself; a view tree takes one round a level.
constexpr int kResetRounds = 1000;
// runUntil() re-checks its predicate at least this often (real seconds).
constexpr double kRunUntilPollSeconds = 0.01;

double nonNegative(double delay) {
    return delay > 0 ? delay : 0.0;
}  // also maps NaN to 0

}  // namespace

struct RunLoop::Impl {
    using Fn = std::shared_ptr<std::function<void()>>;
    using Key = std::pair<double, uint64_t>;  // deadline, creation order (== id)

    struct Item {
        uint64_t id = 0;
        double deadline = 0;
        double period = 0;  // > 0: repeating
        RunLoopMode mode = RunLoopMode::Default;
        Fn fn;
        std::function<void()> onDrop;
        const void* target = nullptr;
        std::string selector;
        bool keyed = false;
    };

    mutable std::mutex mutex;
    std::condition_variable cv;
    std::atomic<Clock*> clock{nullptr};
    VirtualClock* virt = nullptr;                // main thread only
    std::vector<std::shared_ptr<Clock>> clocks;  // every clock ever installed stays alive
    std::atomic<std::thread::id> mainThread;
    std::atomic<bool> tracking{false};
    bool stopRequested = false;
    uint64_t wakeups = 0;

    std::deque<std::function<void()>> posts;
    // Posts other threads have promised and not made yet (promisePost).
    int promised = 0;
    std::unordered_map<uint64_t, Item> items;
    std::map<Key, uint64_t> queues[3];  // indexed by RunLoopMode
    uint64_t nextId = 1;

    int depth = 0;  // turns in progress on the main thread
    std::vector<std::shared_ptr<void>> deferred;

    double now() const { return clock.load(std::memory_order_acquire)->now(); }

    void install(std::shared_ptr<Clock> c) {
        clock.store(c.get(), std::memory_order_release);
        virt = dynamic_cast<VirtualClock*>(c.get());
        clocks.push_back(std::move(c));
        mainThread.store(std::this_thread::get_id());
    }

    static int index(RunLoopMode m) { return static_cast<int>(m); }

    bool eligible(RunLoopMode m) const {
        switch (m) {
            case RunLoopMode::Common:
                return true;
            case RunLoopMode::Default:
                return !tracking.load(std::memory_order_relaxed);
            case RunLoopMode::Tracking:
                return tracking.load(std::memory_order_relaxed);
        }
        return false;
    }

    uint64_t insertLocked(Item item) {
        item.id = nextId++;
        const uint64_t id = item.id;
        queues[index(item.mode)].emplace(Key{item.deadline, id}, id);
        items.emplace(id, std::move(item));
        ++wakeups;
        return id;
    }

    // Moves the removed item into `graveyard` so its closure dies outside the lock.
    bool removeLocked(uint64_t id, std::vector<Item>& graveyard) {
        auto it = items.find(id);
        if (it == items.end()) return false;
        queues[index(it->second.mode)].erase(Key{it->second.deadline, id});
        graveyard.push_back(std::move(it->second));
        items.erase(it);
        return true;
    }

    // Earliest eligible item due at or before `limit`; 0 when none.
    uint64_t pickLocked(double limit) const {
        const Key* best = nullptr;
        for (int m = 0; m < 3; ++m) {
            if (!eligible(static_cast<RunLoopMode>(m)) || queues[m].empty()) continue;
            const Key& k = queues[m].begin()->first;
            if (k.first <= limit && (!best || k < *best)) best = &k;
        }
        return best ? best->second : 0;
    }

    double nextDeadlineLocked() const {
        double next = kInfinity;
        for (int m = 0; m < 3; ++m) {
            if (eligible(static_cast<RunLoopMode>(m)) && !queues[m].empty())
                next = std::min(next, queues[m].begin()->first.first);
        }
        return next;
    }

    void runJob(const std::function<void()>& fn) {
        struct Turn {
            Impl& impl;
            explicit Turn(Impl& i) : impl(i) { ++impl.depth; }
            ~Turn() {
                if (--impl.depth == 0) impl.releaseDeferred();
            }
        } turn(*this);
        fn();
    }

    void releaseDeferred() {
        std::vector<std::shared_ptr<void>> doomed;
        {
            std::lock_guard<std::mutex> lock(mutex);
            doomed.swap(deferred);
        }
        // Releases happen here, outside the lock; what they defer in turn
        // waits for the next turn.
    }

    void endDrive() {
        if (depth == 0) releaseDeferred();
    }

    bool runOnePost() {
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (posts.empty()) return false;
            fn = std::move(posts.front());
            posts.pop_front();
        }
        runJob(fn);
        return true;
    }

    // Fires item `id` (which must exist); returns with `lock` released.
    void fireLocked(std::unique_lock<std::mutex>& lock, uint64_t id) {
        auto it = items.find(id);
        Item& item = it->second;
        Fn fn = item.fn;
        const int m = index(item.mode);
        if (item.period > 0) {
            // Next tick on the job's own grid; ticks missed while the loop was
            // stalled or tracking are skipped, not replayed.
            const double t = now();
            double next = item.deadline + item.period;
            if (next <= t) {
                next = item.deadline +
                       item.period * (std::floor((t - item.deadline) / item.period) + 1);
                if (next <= t) next = t + item.period;
            }
            queues[m].erase(Key{item.deadline, id});
            item.deadline = next;
            queues[m].emplace(Key{next, id}, id);
            lock.unlock();
            runJob(*fn);
        } else {
            queues[m].erase(Key{item.deadline, id});
            Item doomed = std::move(item);
            items.erase(it);
            lock.unlock();
            runJob(*fn);
        }
    }

    // Runs posts and timed jobs due at or before `limit` (kUntilNow: the
    // clock's current time at each pick), moving a virtual clock forward to each deadline.
    // Returns false when it gave up on a job that keeps re-posting itself.
    bool drain(double limit) {
        size_t budget;
        {
            std::lock_guard<std::mutex> lock(mutex);
            budget = posts.size() + items.size() + kBusyAllowance;
        }
        for (;;) {
            if (budget == 0) {
                Log::write(__FILE__, __LINE__,
                           "run loop still busy at one instant after many jobs; a job keeps "
                           "re-posting itself",
                           Log::Level::Warning);
                return false;
            }
            if (runOnePost()) {
                --budget;
                continue;
            }
            std::unique_lock<std::mutex> lock(mutex);
            if (virt && promised > 0 && posts.empty()) {
                // A promised post counts as ready now: nothing later runs, and the virtual clock
                // does not move, until it has come.
                const bool came = cv.wait_for(lock, std::chrono::duration<double>(kPromiseWaitSeconds),
                                              [&] { return !posts.empty() || promised <= 0; });
                if (!came) {
                    promised = 0;
                    lock.unlock();
                    Log::write(__FILE__, __LINE__, "run loop: a promised post did not come; no longer waiting for it",
                               Log::Level::Warning);
                }
                continue;
            }
            const double t = now();
            const uint64_t id = pickLocked(limit == kUntilNow ? t : limit);
            if (id == 0) return true;
            const double deadline = items.find(id)->second.deadline;
            if (virt && deadline > t) {
                virt->setNow(deadline);
                budget = posts.size() + items.size() + kBusyAllowance;
            }
            --budget;
            fireLocked(lock, id);
        }
    }

    void waitForWork(double maxRealSeconds) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!posts.empty() || stopRequested) return;
        double wait = maxRealSeconds;
        const double next = nextDeadlineLocked();
        if (next < kInfinity) {
            const double until = next - now();
            // A virtual clock does not move by waiting: only work already due
            // (left over by a cut-off drain) shortens the wait.
            if (!virt || until <= 0) wait = std::min(wait, std::max(0.0, until));
        }
        const uint64_t seen = wakeups;
        auto ready = [&] { return !posts.empty() || stopRequested || wakeups != seen; };
        if (wait >= 1e9) {
            cv.wait(lock, ready);
        } else if (wait > 0) {
            cv.wait_for(lock, std::chrono::duration<double>(wait), ready);
        }
    }

    void reset(std::shared_ptr<Clock> c) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            install(std::move(c));
            tracking.store(false);
            stopRequested = false;
            promised = 0;
            depth = 0;
            ++wakeups;
        }
        // Releasing what the old state held may defer more (a view defers its subviews), and a
        // dying closure may post or schedule. All of that is the old state's, not the fresh
        // one's: run by the next test, it could reach a fixture that is gone. So everything is
        // dropped, round after round, until a round leaves nothing behind.
        for (int round = 1;; ++round) {
            std::deque<std::function<void()>> oldPosts;
            std::unordered_map<uint64_t, Item> oldItems;
            std::vector<std::shared_ptr<void>> oldDeferred;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (posts.empty() && items.empty() && deferred.empty()) return;
                if (round > kResetRounds) break;
                oldPosts.swap(posts);
                oldItems.swap(items);
                for (auto& q : queues) q.clear();
                oldDeferred.swap(deferred);
            }
            for (auto& [id, item] : oldItems) {
                if (item.onDrop) item.onDrop();
            }
            // Destroyed here, outside the lock.
        }
        Log::write(__FILE__, __LINE__,
                   "run loop reset: what it dropped kept deferring, posting or scheduling more; "
                   "the rest is left to the fresh loop",
                   Log::Level::Warning);
    }
};

RunLoop::RunLoop(std::shared_ptr<Clock> clock) : impl_(std::make_unique<Impl>()) {
    impl_->install(std::move(clock));
}

RunLoop::~RunLoop() = default;

RunLoop& RunLoop::main() {
    // Never destroyed: background threads may still post during exit.
    static RunLoop* loop = new RunLoop(std::make_shared<RealClock>());
    return *loop;
}

void RunLoop::resetMain(std::shared_ptr<Clock> clock) {
    if (!clock) clock = std::make_shared<RealClock>();
    main().impl_->reset(std::move(clock));
}

Clock& RunLoop::clock() {
    return *impl_->clock.load(std::memory_order_acquire);
}

double RunLoop::now() const {
    return impl_->now();
}

double RunLoop::wallNow() const {
    return impl_->clock.load(std::memory_order_acquire)->wallNow();
}

void RunLoop::post(std::function<void()> fn) {
    if (!fn) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->posts.push_back(std::move(fn));
    }
    impl_->cv.notify_one();
}

void RunLoop::promisePost() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    ++impl_->promised;
}

void RunLoop::postPromised(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->promised > 0) --impl_->promised;
        if (fn) impl_->posts.push_back(std::move(fn));
    }
    impl_->cv.notify_all();
}

void RunLoop::dropPromise() { postPromised(nullptr); }

uint64_t RunLoop::postAfter(double delay, std::function<void()> fn, RunLoopMode mode) {
    if (!fn) return 0;
    Impl::Item item;
    item.mode = mode;
    item.fn = std::make_shared<std::function<void()>>(std::move(fn));
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        item.deadline = impl_->now() + nonNegative(delay);
        id = impl_->insertLocked(std::move(item));
    }
    impl_->cv.notify_one();
    return id;
}

void RunLoop::cancel(uint64_t id) {
    std::vector<Impl::Item> graveyard;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->removeLocked(id, graveyard);
    // graveyard is declared first, so it is destroyed after the lock is released
}

void RunLoop::performAfterDelay(const void* target, std::string selector, double delay,
                                std::function<void()> fn, RunLoopMode mode) {
    if (!fn) return;
    Impl::Item item;
    item.mode = mode;
    item.fn = std::make_shared<std::function<void()>>(std::move(fn));
    item.target = target;
    item.selector = std::move(selector);
    item.keyed = true;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        item.deadline = impl_->now() + nonNegative(delay);
        impl_->insertLocked(std::move(item));
    }
    impl_->cv.notify_one();
}

void RunLoop::cancelPreviousPerformRequests(const void* target, const std::string& selector) {
    std::vector<Impl::Item> graveyard;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<uint64_t> ids;
    for (const auto& [id, item] : impl_->items) {
        if (item.keyed && item.target == target && item.selector == selector) ids.push_back(id);
    }
    for (uint64_t id : ids) impl_->removeLocked(id, graveyard);
}

void RunLoop::cancelPreviousPerformRequests(const void* target) {
    std::vector<Impl::Item> graveyard;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<uint64_t> ids;
    for (const auto& [id, item] : impl_->items) {
        if (item.keyed && item.target == target) ids.push_back(id);
    }
    for (uint64_t id : ids) impl_->removeLocked(id, graveyard);
}

void RunLoop::setTracking(bool tracking) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->tracking.store(tracking);
        ++impl_->wakeups;
    }
    impl_->cv.notify_all();
}

bool RunLoop::isTracking() const {
    return impl_->tracking.load();
}

void RunLoop::runUntilIdle() {
    impl_->drain(kUntilNow);
    impl_->endDrive();
}

void RunLoop::advance(double dt) {
    Impl& s = *impl_;
    const double target = s.now() + nonNegative(dt);
    if (!s.virt) {
        s.drain(kUntilNow);
        s.endDrive();
        return;
    }
    if (s.drain(target)) {
        if (s.now() < target) s.virt->setNow(target);
        s.drain(target);
    }
    s.endDrive();
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double realTimeoutSeconds) {
    using namespace std::chrono;
    Impl& s = *impl_;
    const auto deadline =
        steady_clock::now() +
        duration_cast<steady_clock::duration>(duration<double>(nonNegative(realTimeoutSeconds)));
    for (;;) {
        s.drain(kUntilNow);
        if (pred()) break;
        const auto t = steady_clock::now();
        if (t >= deadline) break;
        // Short slices, so a predicate fed by other threads without a post is
        // still noticed promptly.
        s.waitForWork(std::min(kRunUntilPollSeconds, duration<double>(deadline - t).count()));
    }
    const bool result = pred();
    s.endDrive();
    return result;
}

void RunLoop::run() {
    Impl& s = *impl_;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.stopRequested) {
                s.stopRequested = false;
                return;
            }
        }
        s.drain(kUntilNow);
        s.endDrive();
        s.waitForWork(kInfinity);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopRequested = true;
        ++impl_->wakeups;
    }
    impl_->cv.notify_all();
}

bool RunLoop::isMainThread() const {
    return impl_->mainThread.load() == std::this_thread::get_id();
}

void RunLoop::deferRelease(std::shared_ptr<void> obj) {
    if (!obj) return;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->deferred.push_back(std::move(obj));
}

size_t RunLoop::scheduledCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->items.size();
}

size_t RunLoop::deferredCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->deferred.size();
}

size_t RunLoop::postedCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->posts.size();
}

uint64_t RunLoop::schedule(double firstDelay, double period, RunLoopMode mode,
                           std::function<void()> fn, std::function<void()> onDrop) {
    Impl::Item item;
    item.mode = mode;
    item.period = period > 0 ? std::max(period, kMinPeriod) : 0.0;
    item.fn = std::make_shared<std::function<void()>>(std::move(fn));
    item.onDrop = std::move(onDrop);
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        item.deadline = impl_->now() + nonNegative(firstDelay);
        id = impl_->insertLocked(std::move(item));
    }
    impl_->cv.notify_one();
    return id;
}

void RunLoop::retime(uint64_t id, double period, RunLoopMode mode) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->items.find(id);
    if (it == impl_->items.end()) return;
    Impl::Item& item = it->second;
    if (item.period > 0) item.period = std::max(period, kMinPeriod);
    if (item.mode != mode) {
        impl_->queues[Impl::index(item.mode)].erase(Impl::Key{item.deadline, id});
        item.mode = mode;
        impl_->queues[Impl::index(mode)].emplace(Impl::Key{item.deadline, id}, id);
    }
    ++impl_->wakeups;
}

}  // namespace foundation
