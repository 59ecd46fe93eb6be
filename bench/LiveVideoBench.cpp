// BM_LiveMediaModuleFirstPlayer: what the first real player of a process pays now that FFmpeg is
// not loaded at start: opening the media module and the libraries behind it, binding their
// symbols, and making the player. Once per process: one iteration, and it must run before
// anything else opens the module (run it alone, without repetitions).
//
// The live-video player's cost per frame at 640x360: decoding, conversion to RGBA and the
// hand-over to the video view, read from a synthetic H.264 clip as fast as it decodes, with a
// main loop that takes every frame it can. Counters:
//   ms_per_frame            wall time per decoded frame (worker and main loop together)
//   main_loop_ms_per_frame  main-loop time per frame shown (target: under 2 ms)
//   shown_share             frames shown / frames decoded
//
// BM_LivePlayerRealTimeStream640x360: the same clip played as a live stream is, in real time
// (its 25 frames a second), while the main loop is kept busy as a busy room keeps it: range(0)
// percent of the time spent on other work, in jobs of range(1) milliseconds. The relay keeps one
// frame waiting, so a main loop too busy for a frame drops it rather than falling behind; the
// counters say how many were dropped (frames decoded, shown, dropped) and the main loop's time
// per frame shown, against its budget of 2 ms. One run at RelWithDebInfo on the shared machine
// (load about 5), 250 frames each: none dropped idle, 25 % or 60 % busy in 5-ms jobs (each
// frame handed over in 0.02-0.03 ms); 50 % busy in 50-ms stalls, longer than a frame, 49
// dropped (the frames a stall overtakes; never more than one waits) and 201 shown.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "live/FrameRelay.h"
#include "live/LiveMediaModule.h"
#include "live/LivePlayListener.h"
#include "live/LivePlayer.h"
#include "live/LiveVideoFactory.h"
#include "live/LiveWorkers.h"
#include "live/SyntheticClip.h"
#include "support/TempDir.h"
#include "ui/View.h"

namespace {

using namespace livevideo;

class EndWatcher : public LivePlayListener {
public:
    bool ended = false;
    void onPlayEvent(int code, const LiveParams&) override {
        if (code == PlayEvent::StreamEnded || code == PlayEvent::ConnectFailed) ended = true;
    }
    void onNetStatus(const LiveParams&) override {}
};

// 10 s of 640x360 at 25 frames a second, written once.
const std::string& clipAddress() {
    static qvtest::TempDir folder("quenvox-live-bench");
    static const std::string address = [] {
        SyntheticClip::Options options;
        options.seconds = 10;
        options.width = 640;
        options.height = 360;
        options.fps = 25;
        std::string error;
        const std::string path = folder.file("clip.flv");
        if (!SyntheticClip::write(path, options, error)) return std::string();
        return "file://" + path;
    }();
    return address;
}

void BM_LiveMediaModuleFirstPlayer(benchmark::State& state) {
    if (void* open = ::dlopen(LiveMediaModule::defaultPath().c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        ::dlclose(open);
        state.SkipWithError("the media module is open already");
        return;
    }
    for (auto _ : state) {
        auto player = LiveVideoFactory::makePlayer();
        benchmark::DoNotOptimize(player.get());
    }
}
BENCHMARK(BM_LiveMediaModuleFirstPlayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_LivePlayerDecodeAndHandOver640x360(benchmark::State& state) {
    auto& loop = foundation::RunLoop::main();
    if (clipAddress().empty()) {
        state.SkipWithError("cannot write the clip");
        return;
    }
    double wall = 0;
    double mainLoop = 0;
    std::uint64_t decoded = 0;
    std::uint64_t shown = 0;
    for (auto _ : state) {
        LivePlayConfig config;
        config.realtimeFiles = false;
        auto player = LiveVideoFactory::makePlayer(config);
        auto watcher = std::make_shared<EndWatcher>();
        player->setListener(watcher);
        auto root = ui::View::make({0, 0, 640, 360});
        player->setupVideoWidget(root->bounds(), root, 0);
        const double started = loop.now();
        player->startPlay(clipAddress(), LivePlayType::File);
        loop.runUntil([&] { return watcher->ended; }, 120);
        wall += loop.now() - started;
        const auto stats = player->frameRelay(LiveEndpoint::Channel::Play)->stats();
        decoded += stats.decoded;
        shown += stats.shown;
        mainLoop += stats.mainLoopSeconds;
        player.reset();
        LiveWorkers::waitUntilIdle(10);
    }
    state.SetItemsProcessed(static_cast<int64_t>(decoded));
    state.counters["ms_per_frame"] = decoded ? wall * 1000 / static_cast<double>(decoded) : 0;
    state.counters["main_loop_ms_per_frame"] = shown ? mainLoop * 1000 / static_cast<double>(shown) : 0;
    state.counters["shown_share"] = decoded ? static_cast<double>(shown) / static_cast<double>(decoded) : 0;
}
BENCHMARK(BM_LivePlayerDecodeAndHandOver640x360)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LivePlayerRealTimeStream640x360(benchmark::State& state) {
    constexpr double kBudgetMs = 2.0;
    const double busyShare = static_cast<double>(state.range(0)) / 100.0;
    const double job = static_cast<double>(state.range(1)) / 1000.0;
    auto& loop = foundation::RunLoop::main();
    if (clipAddress().empty()) {
        state.SkipWithError("cannot write the clip");
        return;
    }
    FrameRelay::Stats total;
    for (auto _ : state) {
        LivePlayConfig config;  // files in real time, as a live stream comes
        auto player = LiveVideoFactory::makePlayer(config);
        auto watcher = std::make_shared<EndWatcher>();
        player->setListener(watcher);
        auto root = ui::View::make({0, 0, 640, 360});
        player->setupVideoWidget(root->bounds(), root, 0);
        // The room's own work: jobs of `job` seconds, busyShare of the time.
        std::shared_ptr<foundation::Timer> busy;
        if (busyShare > 0) {
            busy = foundation::Timer::scheduled(job / busyShare, true, [job](foundation::Timer&) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(job);
                while (std::chrono::steady_clock::now() < until) {
                }
            }, foundation::RunLoopMode::Common);
        }
        player->startPlay(clipAddress(), LivePlayType::File);
        loop.runUntil([&] { return watcher->ended; }, 120);
        if (busy) busy->invalidate();
        const auto stats = player->frameRelay(LiveEndpoint::Channel::Play)->stats();
        total.decoded += stats.decoded;
        total.shown += stats.shown;
        total.dropped += stats.dropped;
        total.mainLoopSeconds += stats.mainLoopSeconds;
        player.reset();
        LiveWorkers::waitUntilIdle(10);
    }
    const double perFrameMs = total.shown ? total.mainLoopSeconds * 1000 / static_cast<double>(total.shown) : 0;
    std::fprintf(stderr,
                 "main loop %.0f %% busy in %.0f-ms jobs: %llu frames decoded, %llu shown, %llu dropped; %.3f ms of main loop per "
                 "frame shown against %.1f ms: ratio %.3f\n",
                 busyShare * 100, job * 1000, static_cast<unsigned long long>(total.decoded),
                 static_cast<unsigned long long>(total.shown), static_cast<unsigned long long>(total.dropped),
                 perFrameMs, kBudgetMs, perFrameMs / kBudgetMs);
    state.counters["decoded"] = static_cast<double>(total.decoded);
    state.counters["shown"] = static_cast<double>(total.shown);
    state.counters["dropped"] = static_cast<double>(total.dropped);
    state.counters["main_loop_ms_per_frame"] = perFrameMs;
    state.counters["budget_ratio"] = perFrameMs / kBudgetMs;
}
BENCHMARK(BM_LivePlayerRealTimeStream640x360)
    ->ArgNames({"busy_percent", "job_ms"})
    ->Args({0, 0})
    ->Args({25, 5})
    ->Args({60, 5})
    ->Args({50, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
