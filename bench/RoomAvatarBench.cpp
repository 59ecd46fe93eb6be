// Avatars in a busy room chat over a slow image server: the viewer overlay gets one chat line every
// 200 ms (5 deliveries a second) for 10 simulated seconds while the image server takes 300 ms per
// avatar, longer than the gap between deliveries. Every delivery reloads the chat, which sets
// every visible row's avatar again. The app is the one the room tests drive (the room overlay
// fixture: its fake image fetcher behind the app's image loader, answering on the virtual clock;
// background work on the test thread).
//
// Figures: the fetches of the chat's avatars asked of the server, per distinct avatar (budget: 1, each
// avatar fetched once while it shows), and the share of the visible chat rows whose avatar shows
// its picture at the end (budget: all of them), with the seconds until the first one showed.
// range(0): senders taking turns (1: one viewer talking; 10: ten).
//
// Before the loader kept a load going when the same URL was set again, the one-sender run asked
// for the avatar at every delivery (51 fetches in 10 s) and never showed it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/GlobalQueue.h"
#include "foundation/Log.h"
#include "image/Bitmap.h"
#include "image/PngCodec.h"
#include "live/LiveMessageCell.h"
#include "live/RoomOverlayFixture.h"
#include "live/TovuLiveAnchorView.h"
#include "support/ListDriver.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "webimage/FakeImageFetcher.h"

namespace {

constexpr double kGap = 0.2;            // between deliveries
constexpr double kImageLatency = 0.3;   // the image server
constexpr double kSeconds = 10;
constexpr int kAvatarSide = 9;          // the served picture, told apart from the placeholder by its size

std::string avatarPng() {
    image::Bitmap bitmap(kAvatarSide, kAvatarSide);
    for (int y = 0; y < kAvatarSide; ++y) {
        for (int x = 0; x < kAvatarSide; ++x) bitmap.setPixel(x, y, {200, 80, 40, 255});
    }
    const auto bytes = image::PngCodec::encode(bitmap);
    return {bytes.begin(), bytes.end()};
}

class RoomAvatarBench : public roomtest::RoomOverlayTest {
public:
    void TestBody() override {}

    struct Result {
        std::size_t fetches = 0;
        std::size_t avatars = 0;       // distinct avatar URLs in the chat
        std::size_t visibleRows = 0;
        std::size_t showing = 0;       // visible rows whose avatar shows its picture
        double firstShown = -1;        // seconds after the first delivery
        std::string error;
    };

    Result run(int senders) {
        Result result;
        SetUp();
        foundation::Log::setLevel(foundation::Log::Level::Info);
        foundation::GlobalQueue::setDeterministic(true);
        live::TovuLiveAnchorView::setRecordsHooks(false);
        images().setDefault({webimage::FakeImageFetcher::Behavior::Succeed, avatarPng(), kImageLatency});
        auto overlay = viewerOverlay();
        if (!overlay) result.error = "no overlay";
        if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) result.error = "the room set-up failed";
        if (result.error.empty()) deliver(*overlay, senders, result);
        overlay.reset();
        foundation::GlobalQueue::drain();
        TearDown();
        foundation::GlobalQueue::setDeterministic(false);
        return result;
    }

private:
    void step(double dt) {
        foundation::GlobalQueue::drain();
        advance(dt);
        foundation::GlobalQueue::drain();
        runUntilIdle();
    }

    static std::size_t showing(live::TovuLiveAnchorView& overlay, std::size_t* visible) {
        std::size_t shown = 0;
        *visible = 0;
        for (const auto& row : qvtest::ListDriver::visibleRows(overlay.tableView())) {
            auto cell = std::dynamic_pointer_cast<live::LiveMessageCell>(
                overlay.tableView()->cellForRowAtIndexPath(row));
            if (!cell) continue;
            ++*visible;
            const auto& image = cell->avatarImageView()->image();
            if (image && image->bitmap() && image->bitmap()->width() == kAvatarSide) ++shown;
        }
        return shown;
    }

    void deliver(live::TovuLiveAnchorView& overlay, int senders, Result& result) {
        const auto fetchedBefore = images().requests().size();
        std::set<std::string> avatars;
        const double start = loop().now();
        for (int i = 0; loop().now() < start + kSeconds; ++i) {
            const std::string userId = std::to_string(42000 + i % senders);
            auto line = roomtest::chatLine(userId, "第" + std::to_string(i) + "句");
            avatars.insert(line.avatar.value_or(""));
            injectLine(line, "bench_" + userId);
            step(kGap);
            std::size_t visible = 0;
            if (result.firstShown < 0 && showing(overlay, &visible) > 0) result.firstShown = loop().now() - start;
        }
        const auto& requests = images().requests();
        result.fetches = static_cast<std::size_t>(
            std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(fetchedBefore), requests.end(),
                          [&](const std::string& url) { return avatars.count(url) > 0; }));
        result.avatars = avatars.size();
        result.showing = showing(overlay, &result.visibleRows);
    }
};

void BM_RoomAvatarsOverASlowImageServer(benchmark::State& state) {
    const int senders = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RoomAvatarBench bench;
        const auto result = bench.run(senders);
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        const double perAvatar = result.avatars ? static_cast<double>(result.fetches) / result.avatars : 0;
        const double shownShare =
            result.visibleRows ? static_cast<double>(result.showing) / result.visibleRows : 0;
        std::fprintf(stderr,
                     "%d sender(s): %zu fetches for %zu avatars (budget 1 each: ratio %.2f); %zu of %zu visible rows "
                     "show their avatar (budget all: ratio %.2f), the first after %.1f s\n",
                     senders, result.fetches, result.avatars, perAvatar, result.showing, result.visibleRows,
                     shownShare, result.firstShown);
        state.counters["fetches"] = static_cast<double>(result.fetches);
        state.counters["avatars"] = static_cast<double>(result.avatars);
        state.counters["fetch_budget_ratio"] = perAvatar;
        state.counters["shown_share"] = shownShare;
        state.counters["first_shown_s"] = result.firstShown;
    }
}
BENCHMARK(BM_RoomAvatarsOverASlowImageServer)
    ->ArgNames({"senders"})
    ->Arg(1)
    ->Arg(10)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
