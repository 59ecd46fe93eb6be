// GIF playback and floating hearts under load:
// - one GIF view playing a full-screen gift (750 x 1334 pixels, 40 frames): the main loop's
//   time per frame, against the budget of 1 ms, side by side with the way it was (each advance
//   decoded its frame on the running canvas and copied it into the layer's image on the main
//   loop, done here on the main thread), and how much the process grows while it plays (one
//   frame shown and one decoded ahead, plus the source's canvas, whatever the file's length:
//   about 15 MB decoded off the main loop, whose frame buffers are reused, 21 MB on it);
//   the two parts of the old advance are also timed alone: the decode and the hand-over of the
//   pixels to an image for the layer;
// - the animation engine with 300 hearts in flight: one screen frame of their position,
//   opacity and transform.
//
// Three runs at RelWithDebInfo on the shared development machine (8 cores, load 17): 6.5-6.7 ms
// of main loop per frame decoded on the main loop; decoded off it p50 0.04-0.08 ms, p99 1.2-2.4
// ms, of which the ticks p99 0.15-0.30 ms and the hand-over p99 1.2-2.4 ms against 0.6-1.4 ms
// for a bare post (the main loop's wake-up under that load). Before the frames left behind were
// released and their buffers reused off the main loop (load 10-12): p99 2.5-4.4 ms, 49 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GlobalQueue.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "image/GiflibImageSource.h"
#include "support/GifWriter.h"
#include "support/TestWindow.h"
#include "LogLevel.h"
#include "Percentile.h"
#include "ProcessMeasures.h"
#include "ui/Image.h"
#include "widgets/RZHeartFlyView.h"
#include "widgets/XJGIFImageView.h"
#include "widgets/XJGIFManager.h"

namespace {

constexpr int kGifWidth = 750;
constexpr int kGifHeight = 1334;
constexpr int kGifFrames = 40;

// Frames with moving diagonal stripes, so every frame has real pixels to decode.
const std::string& giftGif() {
    static const std::string bytes = [] {
        std::vector<qvtest::GifFixtureFrame> frames;
        for (int k = 0; k < kGifFrames; ++k) {
            qvtest::GifFixtureFrame f = qvtest::solidGifFrame(kGifWidth, kGifHeight, 0, 1);
            for (int y = 0; y < kGifHeight; ++y) {
                for (int x = 0; x < kGifWidth; ++x) {
                    f.indexes[static_cast<size_t>(y) * kGifWidth + x] = static_cast<uint8_t>(((x + y + 8 * k) / 16) % 4);
                }
            }
            frames.push_back(std::move(f));
        }
        return qvtest::writeGif(kGifWidth, kGifHeight, frames);
    }();
    return bytes;
}

// range(0) = 1: as the view plays now (decoded on the background queue, handed over ready);
// 0: as it was (the decode and the copy on the main loop). Per frame: one tick that waits (each
// frame's delay is 0.01 s), one that advances, and, now, the hand-over post of the next frame,
// whose decoding is waited for outside the main thread's CPU time. The ticks and the hand-over
// are also given apart, with the reference in the same run: a bare post from a background job
// (64 KB of work, then the post) waited for the same way, which is what waking the main loop
// costs its thread on this machine whatever the post does.
void BM_GifFullScreenFrameMainLoop(benchmark::State& state) {
    const qvbench::LogLevelScope level;
    const bool offMainLoop = state.range(0) == 1;
    constexpr double kBudgetMs = 1.0;
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    auto& loop = foundation::RunLoop::main();
    foundation::GlobalQueue::setDeterministic(false);
    widgets::XJGIFManager::shared().reset();
    const std::string& bytes = giftGif();
    auto view = widgets::XJGIFImageView::make({0, 0, 375, 667});
    std::unique_ptr<image::GifImageSource> source;
    std::vector<double> perFrame;
    const double before = qvbench::residentMegabytes();
    double peak = before;
    // Every frame asked for has been decoded and handed over.
    auto handedOver = [&] {
        const auto& decoder = view->frameDecoder();
        if (!decoder) return false;
        const auto stats = decoder->stats();
        return stats.decoded + stats.requestsReplaced == stats.requested && decoder->waitingFrames() == 0;
    };
    if (offMainLoop) {
        view->setGifData(bytes);
        view->startGIFAndSuccess({});
        if (!loop.runUntil(handedOver, 30)) {
            state.SkipWithError("the GIF did not open");
            return;
        }
    } else {
        source = image::GiflibImageSource::createWithData(bytes);
    }
    std::size_t k = 0;
    std::vector<double> ticks;
    std::vector<double> handOvers;
    std::vector<double> barePosts;
    for (auto _ : state) {
        const double start = qvbench::threadSeconds();
        if (offMainLoop) {
            view->play();
            view->play();
            const double ticked = qvbench::threadSeconds();
            if (!loop.runUntil(handedOver, 5)) {
                state.SkipWithError("a frame was not decoded within 5 s");
                break;
            }
            const double end = qvbench::threadSeconds();
            ticks.push_back((ticked - start) * 1e3);
            handOvers.push_back((end - ticked) * 1e3);
            // The reference, outside the frame's time.
            auto arrived = std::make_shared<std::atomic<bool>>(false);
            const double postStart = qvbench::threadSeconds();
            foundation::GlobalQueue::async([arrived] {
                std::vector<char> work(1 << 16, 1);
                benchmark::DoNotOptimize(work.data());
                foundation::RunLoop::main().post([arrived] { arrived->store(true); });
            });
            loop.runUntil([&] { return arrived->load(); }, 5);
            barePosts.push_back((qvbench::threadSeconds() - postStart) * 1e3);
            perFrame.push_back((end - start) * 1e3);
        } else {
            k = (k + 1) % source->frameCount();
            if (auto frame = source->imageAtIndex(k)) view->layer()->setContentsImage(ui::Image::fromBitmap(*frame));
        }
        if (!offMainLoop) perFrame.push_back((qvbench::threadSeconds() - start) * 1e3);
        peak = std::max(peak, qvbench::residentMegabytes());
    }
    const double p50 = qvbench::percentile(perFrame, 50);
    std::fprintf(stderr, "%s: %.3f ms of main loop per full-screen frame (p50; p99 %.3f) against %.1f ms: ratio %.2f\n",
                 offMainLoop ? "decoded off the main loop" : "decoded on the main loop (as it was)", p50,
                 qvbench::percentile(perFrame, 99), kBudgetMs, p50 / kBudgetMs);
    if (offMainLoop) {
        using qvbench::percentile;
        std::fprintf(stderr,
                     "  apart: the ticks p50 %.3f, p99 %.3f ms; the hand-over p50 %.3f, p99 %.3f ms; reference "
                     "(a bare post from a background job) p50 %.3f, p99 %.3f ms\n",
                     percentile(ticks, 50), percentile(ticks, 99), percentile(handOvers, 50),
                     percentile(handOvers, 99), percentile(barePosts, 50), percentile(barePosts, 99));
        state.counters["tick_ms_p99"] = percentile(ticks, 99);
        state.counters["hand_over_ms_p99"] = percentile(handOvers, 99);
        state.counters["bare_post_ms_p99"] = percentile(barePosts, 99);
        if (const auto& decoder = view->frameDecoder()) {
            state.counters["buffers_allocated"] = static_cast<double>(decoder->buffers().allocated);
        }
    }
    state.counters["main_ms_p50"] = p50;
    state.counters["main_ms_p99"] = qvbench::percentile(perFrame, 99);
    state.counters["budget_ratio"] = p50 / kBudgetMs;
    state.counters["frame_MB"] = kGifWidth * kGifHeight * 4 / 1e6;
    state.counters["growth_MB"] = peak - before;
    if (offMainLoop) state.counters["late_skipped"] = static_cast<double>(view->lateFramesSkipped());
    view->removeFromSuperview();
    view.reset();
    widgets::XJGIFManager::shared().reset();
}
BENCHMARK(BM_GifFullScreenFrameMainLoop)->ArgNames({"off_main"})->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);

// The decoder alone: the next frame on the running canvas, as playback asks for it.
void BM_GifDecodeNextFrame(benchmark::State& state) {
    auto source = image::GiflibImageSource::createWithData(giftGif());
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(source->imageAtIndex(k));
        k = (k + 1) % source->frameCount();
    }
}
BENCHMARK(BM_GifDecodeNextFrame)->Unit(benchmark::kMillisecond);

// The hand-over alone: a decoded frame made into the image the layer shows.
void BM_GifFrameToLayerImage(benchmark::State& state) {
    auto source = image::GiflibImageSource::createWithData(giftGif());
    auto frame = source->imageAtIndex(0);
    for (auto _ : state) benchmark::DoNotOptimize(ui::Image::fromBitmap(*frame));
}
BENCHMARK(BM_GifFrameToLayerImage)->Unit(benchmark::kMillisecond);

void BM_HeartsFrame(benchmark::State& state) {
    auto clock = std::make_shared<foundation::VirtualClock>();
    foundation::RunLoop::resetMain(clock);
    auto& loop = foundation::RunLoop::main();
    auto window = qvtest::TestWindow::make();
    auto host = ui::View::make(window->bounds());
    window->addSubview(host);
    const int count = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<widgets::RZHeartFlyView>> hearts;
    double flightStart = 0;
    auto launch = [&] {
        hearts.clear();
        loop.runUntilIdle();
        for (int i = 0; i < count; ++i) {
            auto heart = widgets::RZHeartFlyView::make({0, 0, 25, 25});
            host->addSubview(heart);
            heart->setCenter({300, 652});
            heart->animateInView(*host);
            hearts.push_back(heart);
        }
        flightStart = loop.now();
    };
    launch();
    for (auto _ : state) {
        // Hearts go at 4 s: a new flight starts before that.
        if (loop.now() - flightStart > 3.9) {
            state.PauseTiming();
            launch();
            state.ResumeTiming();
        }
        loop.advance(1.0 / 60);
        for (const auto& heart : hearts) {
            const auto& layer = *heart->layer();
            benchmark::DoNotOptimize(layer.presentationValue("position"));
            benchmark::DoNotOptimize(layer.presentationValue("opacity"));
            benchmark::DoNotOptimize(layer.presentationValue("transform"));
        }
    }
    state.counters["hearts"] = count;
    hearts.clear();
    window.reset();
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
}
BENCHMARK(BM_HeartsFrame)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
