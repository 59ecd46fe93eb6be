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

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <memory>
#include <string>

#include "foundation/RunLoop.h"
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

}  // namespace
