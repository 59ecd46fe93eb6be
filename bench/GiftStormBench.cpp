// A gift storm in one room: type-6 notices handed to the viewer overlay's gift-notice hook (as
// the intake does after parsing each), evenly spaced at 20 or 50 per second, from 1, 10 or 200
// banner keys (one sender each; the gift is one of the full-screen table's, so the full-screen
// player's dedupe and file check run too), for 60 simulated seconds on the virtual clock. The
// app is the one the room tests drive (the room overlay fixture: loopback server, in-process IM
// service, scripted video doubles); background work (the GIF views' file opening) runs on the
// test thread.
//
// Figures: wall time per notice (the hook's call plus the run-loop turns and animation frames up
// to the next notice), p50 and p99 of each 10-s slice, first and last slice as counters; the
// peaks of waiting banners (queued in a lane, not yet shown), banners on screen, banner views
// made (a banner makes its view when its turn comes) and the three maps (the overlay's gift
// dictionary, the manager's operation cache and its remembered counts). After the storm the
// lanes drain; the counters say when the last banner ended (seconds after the storm) and whether
// every map was empty 3.0 s later.
//
// range(0): notices per second; range(1): keys.
//
// Figures of one run in the CI build flavour on the shared development machine (8 cores, load
// about 5), 60 simulated seconds (build/bench/quenvox_bench --benchmark_filter=GiftStorm):
//   per s  keys   us per notice p50 / p99      peaks: waiting  on screen  views  dict  cache  counts   drain
//                 first slice     last slice
//    20      1    126 / 652      138 / 658             0         1          1      1     1      1      4.3 s
//    20     10     52 / 499       49 / 511             8         2          2     10    10      2     22.4 s
//    20    200     58 / 542       64 / 514           198         2          2    200   200      2    497 s
//    50      1     34 / 558       34 / 580             0         1          1      1     1      1      4.3 s
//    50     10      6 / 462        5 / 418             8         2          2     10    10      2     22.6 s
//    50    200      3 / 414        2 / 432           198         2          2    200   200      2    502 s
// Every map was empty 3 s after the last banner ended. The time per notice is flat over the
// minute; the p99 is the notice that starts a banner or a full-screen GIF (its file is read and
// checked). A single key costs most per notice: every notice pops its count (a key-frame and a
// spring animation). Waiting banners were bounded by the keys (one banner per key), not by the
// notices, and held no view; with many keys the two lanes (one banner each, at least 4.6 s per
// banner) took minutes to show every key's banner after the storm.
//
// Since at most 20 banners wait in a lane (the oldest waiting one dropped past that, its count
// kept as an ended banner's), a storm of 200 keys leaves 40 waiting: at 50 notices a second the
// last banner ended 93-97 s after the storm against the 96.6-s bound (it was 502 s), the cache
// held at most 42 banners (200 before), the time per notice unchanged.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Percentile.h"
#include "foundation/GlobalQueue.h"
#include "foundation/Log.h"
#include "live/AnimOperation.h"
#include "live/AnimOperationManager.h"
#include "live/FullScreenGifView.h"
#include "live/PresentView.h"
#include "live/RoomGiftNotices.h"
#include "live/RoomOverlayFixture.h"
#include "live/TovuLiveAnchorView.h"
#include "models/shell/SystemContent.h"
#include "widgets/XJGIFManager.h"

namespace {

constexpr double kStormSeconds = 60;
constexpr double kSliceSeconds = 10;
constexpr double kDrainLimitSeconds = 2000;

using qvbench::percentile;

class GiftStormBench : public roomtest::RoomOverlayTest {
public:
    void TestBody() override {}

    struct Result {
        std::vector<double> p50, p99;  // microseconds per notice, per slice
        std::size_t notices = 0;
        std::size_t peakWaiting = 0, peakOnScreen = 0, peakViews = 0;
        std::size_t peakDictionary = 0, peakCache = 0, peakCounts = 0;
        double lastEndAfterStorm = -1;  // seconds
        bool mapsEmpty3sLater = false;
        std::string error;
    };

    Result run(int perSecond, int keys) {
        Result result;
        SetUp();
        foundation::Log::setLevel(foundation::Log::Level::Info);
        foundation::GlobalQueue::setDeterministic(true);
        widgets::XJGIFManager::shared().reset();
        live::TovuLiveAnchorView::setRecordsHooks(false);
        live::RoomGiftNotices::install();
        auto overlay = viewerOverlay();
        if (!overlay) result.error = "no overlay";
        if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) result.error = "the room set-up failed";
        if (result.error.empty()) storm(*overlay, perSecond, keys, result);
        overlay.reset();
        live::FullScreenGifView::resetShared();
        foundation::GlobalQueue::drain();
        widgets::XJGIFManager::shared().reset();
        TearDown();
        foundation::GlobalQueue::setDeterministic(false);
        return result;
    }

private:
    void step(double dt) {
        foundation::GlobalQueue::drain();
        advance(dt);
    }

    static std::size_t onScreen(const live::TovuLiveAnchorView& overlay) {
        return static_cast<std::size_t>(std::count_if(overlay.subviews().begin(), overlay.subviews().end(),
                                                      [](const auto& v) { return v->className() == "PresentView"; }));
    }

    void sample(live::TovuLiveAnchorView& overlay, Result& result) {
        const auto& manager = *overlay.existingManager();
        result.peakWaiting = std::max(result.peakWaiting, manager.waitingCount());
        result.peakOnScreen = std::max(result.peakOnScreen, onScreen(overlay));
        const auto views = std::count_if(manager.operationCache().begin(), manager.operationCache().end(),
                                         [](const auto& entry) { return entry.second->presentView() != nullptr; });
        result.peakViews = std::max(result.peakViews, static_cast<std::size_t>(views));
        result.peakDictionary = std::max(result.peakDictionary, overlay.giftDictionary().size());
        result.peakCache = std::max(result.peakCache, manager.operationCache().size());
        result.peakCounts = std::max(result.peakCounts, manager.userGigtInfos().size());
    }

    void storm(live::TovuLiveAnchorView& overlay, int perSecond, int keys, Result& result) {
        std::vector<std::string> gifts;
        for (const auto& [id, file] : live::FullScreenGifView::giftSource()) gifts.push_back(id);
        const double interval = 1.0 / perSecond;
        const auto total = static_cast<std::size_t>(kStormSeconds * perSecond);
        const auto perSlice = static_cast<std::size_t>(kSliceSeconds * perSecond);
        std::vector<double> slice;
        for (std::size_t i = 0; i < total; ++i) {
            const auto key = static_cast<int>(i % static_cast<std::size_t>(keys));
            shell::SystemContent content;
            content.userId = std::to_string(50000 + key);
            content.giftId = gifts[static_cast<std::size_t>(key) % gifts.size()];
            content.name = "观众" + std::to_string(key);
            content.giftName = "礼物";
            const auto start = std::chrono::steady_clock::now();
            overlay.sendGift(content);
            step(interval);
            slice.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            ++result.notices;
            sample(overlay, result);
            if (slice.size() == perSlice) {
                result.p50.push_back(percentile(slice, 50));
                result.p99.push_back(percentile(slice, 99));
                slice.clear();
            }
        }
        // The lanes drain; the last banner's end is the last time the cache shrank to empty.
        const auto& manager = *overlay.existingManager();
        double waited = 0;
        while (!manager.operationCache().empty() && waited < kDrainLimitSeconds) {
            step(0.05);
            waited += 0.05;
            sample(overlay, result);
        }
        if (!manager.operationCache().empty()) return;
        result.lastEndAfterStorm = waited;
        step(live::AnimOperationManager::kForgetDelay + 0.01);
        result.mapsEmpty3sLater = overlay.giftDictionary().empty() && manager.operationCache().empty() &&
                                  manager.userGigtInfos().empty() && onScreen(overlay) == 0;
    }
};

void BM_GiftStorm(benchmark::State& state) {
    const int perSecond = static_cast<int>(state.range(0));
    const int keys = static_cast<int>(state.range(1));
    for (auto _ : state) {
        GiftStormBench bench;
        const auto result = bench.run(perSecond, keys);
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        std::fprintf(stderr, "%d notices/s, %d keys: 10-s slice, p50 and p99 us of wall time per notice\n",
                     perSecond, keys);
        for (std::size_t s = 0; s < result.p50.size(); ++s)
            std::fprintf(stderr, "  %2zu  %8.1f  %8.1f\n", s + 1, result.p50[s], result.p99[s]);
        // The wait the lanes promise: a banner waits behind at most kMaxWaitingPerLane banners
        // and the one on screen, 4.6 s each when nothing counts on them.
        const double bound = (live::AnimOperationManager::kMaxWaitingPerLane + 1) * 4.6;
        std::fprintf(stderr, "budget: the last banner ended %.1f s after the storm, against %.1f s: ratio %.2f\n",
                     result.lastEndAfterStorm, bound, result.lastEndAfterStorm / bound);
        state.counters["budget_ratio"] = result.lastEndAfterStorm / bound;
        state.counters["notices"] = static_cast<double>(result.notices);
        state.counters["first_p50_us"] = result.p50.front();
        state.counters["first_p99_us"] = result.p99.front();
        state.counters["last_p50_us"] = result.p50.back();
        state.counters["last_p99_us"] = result.p99.back();
        state.counters["peak_waiting"] = static_cast<double>(result.peakWaiting);
        state.counters["peak_on_screen"] = static_cast<double>(result.peakOnScreen);
        state.counters["peak_banner_views"] = static_cast<double>(result.peakViews);
        state.counters["peak_dictionary"] = static_cast<double>(result.peakDictionary);
        state.counters["peak_cache"] = static_cast<double>(result.peakCache);
        state.counters["peak_counts"] = static_cast<double>(result.peakCounts);
        state.counters["drain_s"] = result.lastEndAfterStorm;
        state.counters["maps_empty_3s_after"] = result.mapsEmpty3sLater ? 1 : 0;
    }
}
BENCHMARK(BM_GiftStorm)
    ->ArgNames({"per_s", "keys"})
    ->Args({20, 1})
    ->Args({20, 10})
    ->Args({20, 200})
    ->Args({50, 1})
    ->Args({50, 10})
    ->Args({50, 200})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
