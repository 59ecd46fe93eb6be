// A busy room as the viewer's overlay takes it: one room overlay in the viewer role, on the
// viewer screen of a signed-in app, fed 200 room lines per second through the IM client's
// incoming group messages (the in-process service pushing the lines, the app delegate
// dispatching each as a group-line notice, the overlay's intake taking it), for a number of
// simulated minutes on the virtual clock. The app is the one the room tests drive (the room
// overlay fixture: loopback server, in-process IM service, scripted video doubles).
//
// The lines: 70 % chat of 1 to 100 UTF-16 units (ASCII, CJK and now and then an emoji), 20 %
// like, 10 % enter, from 300 senders, each its own IM identifier, pushed 20 at a time every
// 100 ms, or one at a time every 5 ms (a service that does not batch). The room is the app's: the chat list's real cells (sized once per row), the real
// hearts and enter banners with their caps (50 hearts, 10 banners), counted on the way. The
// fixture's logs that a running app does not keep (hook calls, added animations) are off.
//
// Figures, per simulated minute: the main thread's CPU time per line (p50, p99 over the minute's
// 100-ms periods; a period's time covers the push's delivery and dispatch, the run-loop turns
// and animation frames up to the next push, divided by the push's lines). The counters give the
// first and the last minute; the whole table goes to standard error. After the first minute and
// at the end: live views, live timers and resident memory, and the chat's rows. The reference
// in the same run is the app without a room (the viewer on the home screen): the same pushes
// through the IM client and the delegate's dispatch, with no overlay listening.
//
// range(0): simulated minutes (10 for pushes, 2 for single lines: well under a minute of real
// time even at -O1); range(1): 1 = in the room, 0 = the reference; range(2): lines per push
// (20 or 1). The room's run prints its last minute's p50 against the budget: 25 us per line for
// pushes, 60 for single lines. The IM store's writes are not the main loop's (its writer
// thread's); a loop on a virtual clock waits for the writer's hand-back, which is not CPU time.
//
// Side by side at RelWithDebInfo on the shared machine (8 cores, load about 7), the last
// minute's p50 of main-loop CPU per line, three runs each, before (main at 6c1b626) and after
// this bench's variants: 20-line pushes 42-46 us before, 24-30 after (budget 25); single lines
// 219-252 before, 53-93 after (budget 60). The single-line runs swing with the machine: each
// delivery wakes the store writer and is woken by its hand-back, and those wake-ups cost up to
// some tens of us each on this machine when it is busy; on quiet runs single lines take 47-57.
// What the figures bought: glyph advances without a lock per glyph, the chat reloaded at most
// once per frame, the store's transactions on the writer thread.
//
// Side by side again at RelWithDebInfo (same machine, load 5-6, three alternating runs each;
// last minute's p50 / median of the minutes' p50s, us per line), before and after a line's
// model was read straight from the parser's document, the screen's size kept between settings
// changes and a glyph's advance taken with one look-up: 20-line pushes 36.9-49.0 / 37.7-39.9
// before, 34.3-37.9 / 36.0-37.6 after; single lines 104.8-123.5 / 108.7-126.7 before,
// 94.8-109.8 / 89.6-116.7 after. Of what stays, per line: measuring the chat text twice (its
// height in the regular face, its width in the bold one) and the display pass of each reload
// (the visible rows set again and their labels laid out twice: once for the text's rect, once
// to draw); for single lines also the store writer's wake-up and hand-back (some 15 us, which
// the reference without a room pays as well).
//
// Side by side again at RelWithDebInfo (same machine, three alternating runs each, load falling
// from 3.6 to 1.4 over them; last minute's p50, us per line), before (main at 2432068) and after
// a display pass walks only the branches above views that asked to be drawn, a chat row's text
// is read once for its height and its width, and the chat list is updated (rows dropped at the
// front, new rows added and only their heights asked) instead of reloaded whole each frame:
//   20-line pushes   before 52.7, 29.2, 26.0      after 25.9, 24.9, 27.7    (budget 25)
//     reference      before  7.6,  6.9,  6.7      after 10.1,  7.1,  8.3
//   single lines     before 116.3, 85.1, 77.7     after 84.1, 83.2, 85.5    (budget 60)
//     reference      before 42.4, 27.6,  7.9      after 40.7, 17.2, 36.1
// Three more alternating runs on a quieter machine (load 0.9): pushes before 37.4, 30.3, 27.3,
// after 40.4, 32.8, 22.6; single lines before 95.6, 110.3, 129.1, after 92.4, 83.1, 79.7. The
// pushes swing by half from run to run at one load, more than this round changed them: the
// gain there is within the noise, while single lines gain steadily.
// Live views stay 220 (pushes) and 236 (single lines) at the end: 50 hearts and 10 banners fly at
// the caps, each banner a few views; nothing new listens per line (the count grew since 93 with
// the real cells, hearts and banners, not with a listener). Pushes are at the budget in some
// runs and over it in others; single lines are not within it. What single lines still pay per delivery is mostly fixed: the store writer's
// wake-up in ClientCore::deliver (futex wake of an idle thread, 15 % of the main thread's
// samples) and the wait for its hand-back (11 %), which the reference pays as well and which
// swing from a few us to 40 with the machine's load (the reference's 7.9 to 42.4 above); per
// frame the visible rows set again (avatars, labels) and their labels laid out to draw.
//
// Side by side again at RelWithDebInfo (same machine, six alternating runs each; last minute's
// p50, us per line), before (main at 7606609) and after a table update keeps the cells of the
// rows that stay and asks the data source only for rows that come into view:
//   load 2.2-3.3
//   20-line pushes   before 40.4, 26.0, 23.3      after 33.5, 22.3, 28.1    (budget 25)
//     reference      before  7.0, 13.4,  6.8      after  8.1,  7.3,  7.3
//   single lines     before 97.2, 183.3, 69.1     after 111.5, 76.5, 65.5   (budget 60)
//     reference      before 41.6, 38.4, 28.2      after 18.9, 32.6, 11.6
//   load 1.7-1.9
//   20-line pushes   before 21.3, 25.2, 22.7      after 21.5, 28.4, 24.0
//     reference      before  6.9,  7.2,  7.2      after  6.6,  7.0,  7.0
//   single lines     before 65.4, 68.3, 73.1      after 71.2, 72.2, 62.2
//     reference      before  8.1, 34.7,  9.6      after  8.2,  8.2,  8.0
// No change beyond the noise, and little was to be had here: the chat band shows three or four
// rows, and at the cap the rows dropped at the front bring the new rows into view at the update
// itself, so most visible rows are new ones at each frame. Counted in one run of each, the cells
// the list asked for: single lines 17 591 before, 13 469 after (0.73 and 0.56 per line); pushes
// 17 194 and 17 087 (0.14 per line). What the update no longer does is recycle every visible
// cell (15 % of the reload's samples before) and set the rows that stay again; the cells of the
// new rows (avatar, labels) are most of what the reload still costs.
//
// Side by side again at RelWithDebInfo (load about 3), before (main at 7606609) and after group
// lines that come less than a frame after the last hand-over to the IM store writer wait for the
// frame's end and go with the others of it (one wake-up of the writer, one transaction and one
// hand-back a frame instead of a line; last minute's p50, us per line):
//   single lines     before 96.7, 118.3      after 62.9, 63.4    (budget 60)
//     reference      before 36.0, 15.8       after 23.2, 19.9
// Pushes of 20 lines come 100 ms apart and are never held. With the table update above as well
// (main at 0ef611e), six runs at load 1.9-3.9: 20-line pushes 22.8, 29.6, 28.7, 22.6, 24.5, 23.8
// (budget 25), single lines 54.0, 50.3, 62.2, 40.8, 43.4, 45.9 (budget 60); references 6.9-11.4
// and 15.5-20.3. Of the single lines' main-thread samples, the writer's wake-up is now 10 % and
// the wait for its hand-back 6 %, once a frame; the room's own share is the line's sizes (its
// text measured once), the new rows' cells and their labels drawn, and the hearts and banners.
//
// Figures of one run at RelWithDebInfo on the shared development machine (8 cores, load about
// 5), 10 simulated minutes, 120 000 lines (24 281 hearts, 11 996 banners counted):
//   main-loop CPU us per line    minute 1 p50 / p99    minute 10 p50 / p99
//     overlay                       53.5 /  70.7           55.9 /  73.3
//     reference (no room)           40.4 /  56.7           41.0 /  53.0
//   after minute 1 / at the end:  overlay 93 / 93 live views, 1 / 1 live timer (the header's),
//     500 / 500 rows, 22.4 / 22.4 MB resident; reference 35 views, no timer, 22.5 MB.
// The overlay's share, about 14 us per line, is flat in the line count, and views and memory
// stay put. Most of it is the chat list's display pass after each push's reload (the visible
// rows' labels laid out again). Before the font face kept its font path between settings
// changes (it read the setting on every glyph), the overlay cost 110 us per line.
// Those figures had hearts and banners counted only, and one plain label per row.
//
// With the real cells, hearts and banners, at CI (-O1) on the same machine under a load of about
// 19 (10 simulated minutes, 120 000 lines, 24 281 hearts and 11 996 banners asked for):
//   main-loop CPU us per line    minute 1 p50 / p99    minute 10 p50 / p99
//     overlay                      115.1 / 177.4          113.4 / 143.7
//     reference (no room)           45.5 /  68.5           49.4 /  73.3
//   after minute 1 / at the end:  overlay 205 / 213 live views (213 at the most after any
//     push: at most 50 hearts and 10 banners fly), 1 / 1 live timer, 500 / 500 rows,
//     23.4 / 24.7 MB resident; reference 35 views, no timer, 24.3 MB.
// The overlay's share, about 68 us per line at -O1, is flat in the line count; views are
// bounded by the caps. A heart's flight (its path and four animations) and a banner's fades
// are most of what was added; with the fixture's animation log left on, every animation
// stayed referenced and memory grew by some 4 MB a minute.
//
// The lines' elements are now encoded for the wire before a push's time starts: that is the
// sending apps' and the server's work (the app's share is taking the delivery in, decoding it
// included). Side by side at RelWithDebInfo (8 cores, load about 1), three alternating runs, last
// minute's p50, us per line, before and after:
//   20-line pushes   before 25.9, 30.4, 28.8      after 24.0, 22.4, 29.4    (budget 25)
//     reference      before  7.5,  8.8,  9.9      after  4.6,  4.9,  6.1
// Within one run a minute's p50 still moves between about 20 and 29 us at the same load (three
// more runs: 20.1, 21.3, 23.0; pinned to two cores 20.0, 19.7, 26.7), more than the encoding
// was worth.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/Timer.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "im/LocalImService.h"
#include "im/TextElem.h"
#include "live/RoomOverlayFixture.h"
#include "live/RoomLineEffects.h"
#include "live/RoomLineSender.h"
#include "live/TovuLiveAnchorView.h"
#include "ChatText.h"
#include "Percentile.h"
#include "ProcessMeasures.h"
#include "ui/AnimationEngine.h"
#include "ui/View.h"

namespace {

using qvbench::residentMegabytes;
using qvbench::threadSeconds;

constexpr int kLinesPerPeriod = 20;
constexpr double kPeriod = 0.1;  // 200 lines per second
constexpr int kPeriodsPerMinute = static_cast<int>(60 / kPeriod);
constexpr int kSenders = 300;
// Main-loop CPU per line (p50 of the periods) the room may take: pushes of 20 lines, and lines
// that come one at a time.
constexpr double kBudgetPushedUs = 25;
constexpr double kBudgetSingleUs = 60;

// The room's lines, the same sequence on every run.
class LineSource {
public:
    im::LocalImService::GroupLine next() {
        const int sender = static_cast<int>(random_() % kSenders);
        const auto pick = random_() % 100;
        const std::int64_t type = pick < 70   ? shell::UserBaseInfo::kRoomLineChat
                                  : pick < 90 ? shell::UserBaseInfo::kRoomLineLike
                                              : shell::UserBaseInfo::kRoomLineEnter;
        std::string text;
        if (type == shell::UserBaseInfo::kRoomLineChat) {
            text = qvbench::chatText(random_, 1 + static_cast<int>(random_() % 100));
        } else if (type == shell::UserBaseInfo::kRoomLineLike) {
            text = live::TovuLiveAnchorView::kLikeText;
        } else {
            text = live::TovuLiveAnchorView::kEnterText;
        }
        const std::string userId = std::to_string(40000 + sender);
        auto line = roomtest::roomLine(userId, text, type, "观众" + std::to_string(sender), 1 + sender % 30);
        return {"bench_" + userId, {im::TextElem::make(foundation::ModelMapper::toJsonText(line))}};
    }

private:
    std::mt19937 random_{20261214};
};

using qvbench::percentile;

// The room overlay fixture, driven by hand (no test runner): set up, the room entered (or
// not), the pushes, torn down.
class RoomOverlayBench : public roomtest::RoomOverlayTest {
public:
    void TestBody() override {}

    struct Snapshot {
        int views = 0;
        int peakViews = 0;  // the most live views seen after any push so far
        int timers = 0;
        double residentMB = 0;
        std::size_t rows = 0;
    };
    struct Result {
        std::vector<double> p50, p99;  // microseconds per line, per minute
        Snapshot afterFirstMinute, atEnd;
        std::int64_t lines = 0;
        int hearts = 0;
        int banners = 0;
        std::string error;
    };

    Result run(int minutes, bool inRoom, int linesPerPush) {
        Result result;
        SetUp();
        // The app's own log level: the fixture's debug capture would keep every line's text.
        foundation::Log::setLevel(foundation::Log::Level::Info);
        live::TovuLiveAnchorView::setRecordsHooks(false);
        // Nor the fixture's log of every animation added (hearts and banners animate).
        ui::AnimationEngine::shared().setRecording(false);
        // The real hearts and banners (with their caps), counted on the way.
        live::RoomLineSender::install();
        auto& hooks = live::TovuLiveAnchorView::hooks();
        hooks.showHeart = [&result](live::TovuLiveAnchorView& overlay) {
            ++result.hearts;
            live::RoomLineEffects::showHeart(overlay);
        };
        hooks.showBarrageView = [&result](live::TovuLiveAnchorView& overlay, const std::string& level,
                                          const std::string& name, const std::optional<std::string>& userId) {
            ++result.banners;
            live::RoomLineEffects::showBarrageView(overlay, level, name, userId);
        };

        std::shared_ptr<live::TovuLiveAnchorView> overlay;
        if (inRoom) {
            overlay = viewerOverlay();
            if (!overlay) result.error = "no overlay";
        } else {
            // Outside the room the viewer still gets the group's lines: a member, as after a join.
            imService().createGroup(*roomtest::room1().groupId, {roomtest::kViewerIm});
        }
        if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) result.error = "the room set-up failed";
        result.hearts = result.banners = 0;
        if (result.error.empty()) feed(minutes, linesPerPush, overlay, result);
        overlay.reset();
        TearDown();
        if (result.error.empty() && ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed())
            result.error = "the room tear-down failed";
        return result;
    }

private:
    // A period is 100 ms: one push of 20 lines, or 20 pushes of one line 5 ms apart.
    void feed(int minutes, int linesPerPush, const std::shared_ptr<live::TovuLiveAnchorView>& overlay,
              Result& result) {
        im::ImTestControls controls(im::ImClient::shared());
        const std::string group = *roomtest::room1().groupId;
        const int pushes = kLinesPerPeriod / linesPerPush;
        const double gap = kPeriod / pushes;
        LineSource source;
        int peakViews = 0;
        auto snapshot = [&] {
            return Snapshot{ui::View::liveCount(), peakViews, foundation::Timer::liveCount(), residentMegabytes(),
                            overlay ? overlay->messages().size() : 0};
        };
        for (int minute = 0; minute < minutes; ++minute) {
            std::vector<double> perLine;
            perLine.reserve(kPeriodsPerMinute);
            for (int period = 0; period < kPeriodsPerMinute; ++period) {
                // Making the lines and encoding them for the wire is the senders' and the
                // server's work, not the app's: outside the clock.
                std::vector<std::vector<im::LocalImService::EncodedGroupLine>> lines(static_cast<std::size_t>(pushes));
                for (auto& push : lines) {
                    for (int i = 0; i < linesPerPush; ++i) push.push_back(im::LocalImService::encode(source.next()));
                }
                double cpu = 0;
                for (const auto& push : lines) {
                    const double start = threadSeconds();
                    imService().injectEncodedGroupMessages(group, push);
                    runUntilIdle();
                    advance(gap);
                    cpu += threadSeconds() - start;
                    // The store's background checkpoints get the gap they have in the app.
                    controls.waitForStoreCheckpoints();
                }
                perLine.push_back(cpu / kLinesPerPeriod * 1e6);
                peakViews = std::max(peakViews, ui::View::liveCount());
                result.lines += kLinesPerPeriod;
            }
            result.p50.push_back(percentile(perLine, 50));
            result.p99.push_back(percentile(perLine, 99));
            if (minute == 0) result.afterFirstMinute = snapshot();
        }
        result.atEnd = snapshot();
    }
};

void BM_RoomOverlayIntake(benchmark::State& state) {
    const int minutes = static_cast<int>(state.range(0));
    const bool inRoom = state.range(1) == 1;
    const int linesPerPush = static_cast<int>(state.range(2));
    for (auto _ : state) {
        RoomOverlayBench bench;
        const auto result = bench.run(minutes, inRoom, linesPerPush);
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        const double budget = linesPerPush == 1 ? kBudgetSingleUs : kBudgetPushedUs;
        std::fprintf(stderr, "%s, %d line(s) a push, %d min: minute, p50 and p99 us of main-loop CPU per line\n",
                     inRoom ? "overlay" : "reference (no room)", linesPerPush, minutes);
        for (std::size_t m = 0; m < result.p50.size(); ++m)
            std::fprintf(stderr, "  %2zu  %8.2f  %8.2f\n", m + 1, result.p50[m], result.p99[m]);
        if (inRoom) {
            std::fprintf(stderr, "budget: p50 %.1f us per line against %.0f us: ratio %.2f (last minute)\n",
                         result.p50.back(), budget, result.p50.back() / budget);
            state.counters["budget_ratio"] = result.p50.back() / budget;
        }
        state.counters["lines"] = static_cast<double>(result.lines);
        state.counters["hearts"] = result.hearts;
        state.counters["banners"] = result.banners;
        state.counters["first_min_p50_us"] = result.p50.front();
        state.counters["first_min_p99_us"] = result.p99.front();
        state.counters["last_min_p50_us"] = result.p50.back();
        state.counters["last_min_p99_us"] = result.p99.back();
        state.counters["views_1min"] = result.afterFirstMinute.views;
        state.counters["views_end"] = result.atEnd.views;
        state.counters["views_peak"] = result.atEnd.peakViews;
        state.counters["timers_1min"] = result.afterFirstMinute.timers;
        state.counters["timers_end"] = result.atEnd.timers;
        state.counters["rss_1min_MB"] = result.afterFirstMinute.residentMB;
        state.counters["rss_end_MB"] = result.atEnd.residentMB;
        state.counters["rows_end"] = static_cast<double>(result.atEnd.rows);
        state.SetLabel(inRoom ? "overlay" : "reference: no room");
    }
}
BENCHMARK(BM_RoomOverlayIntake)
    ->ArgNames({"minutes", "room", "per_push"})
    ->Args({10, 1, 20})
    ->Args({10, 0, 20})
    ->Args({2, 1, 1})
    ->Args({2, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
