// Main-loop throughput on a virtual clock: how many posts, and how many due
// timers, the loop gets through per second of real time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "foundation/VirtualClock.h"

using foundation::RunLoop;
using foundation::Timer;

namespace {

void BM_MainQueuePosts(benchmark::State& state) {
    RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    RunLoop& loop = RunLoop::main();
    const int64_t n = state.range(0);
    int64_t ran = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < n; ++i) loop.post([&ran] { ++ran; });
        loop.runUntilIdle();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MainQueuePosts)->Arg(1000)->Arg(100000);

void BM_TimersDue(benchmark::State& state) {
    RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    RunLoop& loop = RunLoop::main();
    const int64_t n = state.range(0);
    int64_t fired = 0;
    for (auto _ : state) {
        // n one-shot timers spread over one second, then a second of time.
        for (int64_t i = 0; i < n; ++i) {
            Timer::scheduled(0.001 + static_cast<double>(i) / static_cast<double>(n), false,
                             [&fired](Timer&) { ++fired; });
        }
        loop.advance(1.01);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TimersDue)->Arg(1000)->Arg(10000);

void BM_RepeatingTimerTicks(benchmark::State& state) {
    RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    RunLoop& loop = RunLoop::main();
    const int64_t n = state.range(0);
    int64_t fired = 0;
    std::vector<std::shared_ptr<Timer>> timers;
    for (int64_t i = 0; i < n; ++i) {
        timers.push_back(Timer::scheduled(1.0 / 60.0, true, [&fired](Timer&) { ++fired; }));
    }
    for (auto _ : state) loop.advance(1.0);  // 60 ticks of each timer
    for (auto& t : timers) t->invalidate();
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(fired);
}
BENCHMARK(BM_RepeatingTimerTicks)->Arg(100);

}  // namespace
