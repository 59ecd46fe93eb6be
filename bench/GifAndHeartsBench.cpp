// GIF playback and floating hearts under load:
// - one GIF view playing a full-screen gift (750 x 1334 pixels, 40 frames): the time of one
//   advance (one frame decoded on the running canvas and handed to the layer), which must stay
//   well under a 16.7 ms frame, and how much the process grows while it plays (one frame's
//   pixels held by the layer, plus the source's canvas, whatever the file's length);
//   the two parts of an advance are also timed alone: the decode and the hand-over of the
//   pixels to an image for the layer;
// - the animation engine with 300 hearts in flight: one screen frame of their position,
//   opacity and transform.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GlobalQueue.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "image/GiflibImageSource.h"
#include "support/GifWriter.h"
#include "support/TestWindow.h"
#include "ui/Image.h"
#include "widgets/RZHeartFlyView.h"
#include "widgets/XJGIFImageView.h"
#include "widgets/XJGIFManager.h"

namespace {

constexpr int kGifWidth = 750;
constexpr int kGifHeight = 1334;
constexpr int kGifFrames = 40;

// Resident set size in kilobytes, from /proc (0 where it cannot be read).
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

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

void BM_GifAdvance(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    foundation::GlobalQueue::setDeterministic(true);
    widgets::XJGIFManager::shared().reset();
    const std::string& bytes = giftGif();
    auto view = widgets::XJGIFImageView::make({0, 0, 375, 667});
    view->setGifData(bytes);
    const long before = residentKilobytes();
    view->startGIFAndSuccess({});
    foundation::GlobalQueue::drain();
    foundation::RunLoop::main().runUntilIdle();
    if (!view->isGIFPlaying()) {
        state.SkipWithError("the GIF did not open");
        return;
    }
    long peak = before;
    // Each frame waits 0.01 s: one tick waits, the next advances.
    for (auto _ : state) {
        view->play();
        view->play();
        peak = std::max(peak, residentKilobytes());
    }
    state.counters["advances"] = static_cast<double>(state.iterations());
    state.counters["frame_MB"] = kGifWidth * kGifHeight * 4 / 1e6;
    state.counters["growth_MB"] = static_cast<double>(peak - before) / 1000;
    view->removeFromSuperview();
    widgets::XJGIFManager::shared().reset();
    foundation::GlobalQueue::setDeterministic(false);
}
BENCHMARK(BM_GifAdvance)->Unit(benchmark::kMillisecond);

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
