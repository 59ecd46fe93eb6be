// Room chat through the IM client as the app takes it: a signed-in viewer in one busy room, the
// in-process service pushing the room's lines, the client storing and counting them and a
// listener reading every line's text. 200 lines/s for 10 simulated minutes on the virtual clock;
// every main-loop turn is timed in real time.
//
// Figures: mean main-loop time per line, p99 and maximum of the turn times (a turn carries one
// service push), the room's stored lines at the end, the store's file sizes and the process's
// resident memory growth over the run. Two shapes of push: 20 lines every 100 ms, and every line
// on its own (a service that does not batch). The lines' elements are encoded for the wire before
// a turn starts (the senders' and the service's work); the service's share left in a turn
// (making the envelopes and routing them) is the run with the viewer signed out.
//
// Between two pushes the store's background checkpointer is given the time it has in the app
// (the gap between pushes), outside the timed turns. Run it with the checkpointer on a core of
// its own (taskset over two cores) to time the main loop alone; on one core a checkpoint that
// starts during a turn competes with it for the core. Turn times are given in real time and in
// the main thread's CPU time: the difference is waiting, for the core on a loaded machine, for
// the disk, and for the store writer's thread: each push's transaction is written there, and a
// loop on a virtual clock waits for the writer's hand-back before it calls the turn done (the
// app's loop goes on meanwhile), so the real time of a turn here includes the write. The main
// loop's own cost is the CPU time. At RelWithDebInfo on the shared machine (load about 7),
// side by side before and after the writes left the main loop, main-thread CPU per turn p50 /
// p99: 20-line pushes 170-208 / 468-480 us before, 72-75 / 208-235 us after; single lines
// 23 / 174-182 us before, 6-7 / 58-71 us after.
//
// A timed turn now runs up to the next push (advance included), since group lines that come less
// than a frame after the last hand-over are held for the frame's end and handed over on the way.
// Single lines, side by side at RelWithDebInfo (load about 2-3), before and after the hold: mean
// real time per line 42-68 us before, 31-36 after; main-thread CPU per turn p50 / p99 4.8-6.7 /
// 55-90 us before (without the advance), 3.6-3.8 / 52-54 after (with it). 20-line pushes are not
// held (a push comes every 100 ms) and stay as they were.
//
// Side by side at RelWithDebInfo (8 cores, load about 1), before and after the lines' elements
// were encoded outside the timed turn, main-thread CPU per turn p50: 20-line pushes 107-108 us
// before, 65-83 after; the run signed out 35-51 before, 15-16 after.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "im/Conversation.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "im/LocalImService.h"
#include "im/Message.h"
#include "im/MessageListener.h"
#include "im/TextElem.h"
#include "ProcessMeasures.h"
#include "support/TempDir.h"

namespace {

using qvbench::residentMegabytes;
using qvbench::threadSeconds;

using Clock = std::chrono::steady_clock;

constexpr double kLinesPerSecond = 200;
constexpr double kSimulatedSeconds = 600;
const std::string kRoom = "room-bench";

// Reads every line the way a room's chat does: the text of each element.
class ReadingListener : public im::MessageListener {
public:
    void onNewMessage(const std::vector<std::shared_ptr<im::Message>>& msgs) override {
        for (const auto& msg : msgs) {
            for (const auto& elem : msg->elems()) {
                if (elem->type() == im::ElemType::Text)
                    bytes += static_cast<const im::TextElem&>(*elem).text().size();
            }
            ++lines;
        }
    }
    int64_t lines = 0;
    size_t bytes = 0;
};

// One chat line as rooms send it: a text element carrying the sender's record.
std::vector<std::shared_ptr<im::Elem>> roomLine(int64_t n) {
    return {
        im::TextElem::make(R"({"type":2,"userId":")" + std::to_string(10000 + n % 300) +
                           R"(","name":"viewer","avatar":"http://127.0.0.1/a.jpg","msg":"line )" +
                           std::to_string(n) + R"("})")};
}

// range(0): lines per service push (20 = one push every 100 ms, 1 = every line on its own);
// range(1): 1 = the viewer is signed in, 0 = signed out (the service's share alone).
void BM_ImRoomIntake(benchmark::State& state) {
    const int perPush = static_cast<int>(state.range(0));
    const bool viewer = state.range(1) == 1;
    for (auto _ : state) {
        auto clock = std::make_shared<foundation::VirtualClock>();
        foundation::RunLoop::resetMain(clock);
        auto& loop = foundation::RunLoop::main();
        qvtest::TempDir dir("quenvox-im-room-bench");
        auto service = std::make_shared<im::LocalImService>();
        service->createGroup(kRoom, {"viewer", "talker-1", "talker-2", "talker-3"});
        auto client = std::make_unique<im::ImClient>(service, dir.path());
        auto listener = std::make_shared<ReadingListener>();
        client->setMessageListener(listener);
        bool signedIn = false;
        client->login({1400000000, "36862", "1400000000", "viewer", "sig"},
                      [&] { signedIn = true; }, {});
        loop.runUntilIdle();
        if (!signedIn) {
            state.SkipWithError("login failed");
            return;
        }
        const std::string storePath = client->currentStorePath();
        im::ImTestControls controls(*client);
        if (!viewer) {
            client->logout();
            loop.runUntilIdle();
        }
        const double rssBefore = residentMegabytes();

        const double interval = perPush / kLinesPerSecond;
        const int64_t pushes = static_cast<int64_t>(kSimulatedSeconds / interval);
        std::vector<double> turns;
        std::vector<double> cpuTurns;
        turns.reserve(static_cast<size_t>(pushes));
        cpuTurns.reserve(static_cast<size_t>(pushes));
        double total = 0;
        int64_t n = 0;
        for (int64_t push = 0; push < pushes; ++push) {
            // The push's lines are made and encoded for the wire before the clock starts:
            // that is the senders' and the service's work, not the client's.
            std::vector<im::LocalImService::EncodedGroupLine> lines;
            for (int i = 0; i < perPush; ++i)
                lines.push_back(im::LocalImService::encode({"talker-" + std::to_string(1 + i % 3), roomLine(n++)}));
            const double cpuStart = threadSeconds();
            auto start = Clock::now();
            service->injectEncodedGroupMessages(kRoom, lines);
            loop.runUntilIdle();
            // Up to the next push: lines held for the end of a frame are handed over on the way.
            loop.advance(interval);
            double took = std::chrono::duration<double>(Clock::now() - start).count();
            turns.push_back(took);
            cpuTurns.push_back(threadSeconds() - cpuStart);
            total += took;
            controls.waitForStoreCheckpoints();
        }
        loop.advance(1);  // the last frame's lines

        std::sort(turns.begin(), turns.end());
        std::sort(cpuTurns.begin(), cpuTurns.end());
        const double lineCount = static_cast<double>(pushes) * perPush;
        state.counters["lines"] = lineCount;
        state.counters["heard"] = static_cast<double>(listener->lines);
        state.counters["mean_us_per_line"] = total / lineCount * 1e6;
        state.counters["p50_turn_us"] = turns[turns.size() / 2] * 1e6;
        state.counters["p99_turn_us"] = turns[turns.size() * 99 / 100] * 1e6;
        state.counters["max_turn_ms"] = turns.back() * 1e3;
        // The same on the main thread's own clock: what is left once time spent waiting for the
        // core (a loaded machine) is taken out.
        state.counters["p50_turn_cpu_us"] = cpuTurns[cpuTurns.size() / 2] * 1e6;
        state.counters["p99_turn_cpu_us"] = cpuTurns[cpuTurns.size() * 99 / 100] * 1e6;
        state.counters["max_turn_cpu_ms"] = cpuTurns.back() * 1e3;
        auto room = client->getConversation(im::ConversationType::Group, kRoom);
        state.counters["room_kept"] =
            room ? static_cast<double>(room->getLastMessages(1000000).size()) : 0.0;
        state.SetLabel(viewer ? "viewer signed in" : "service alone (viewer signed out)");
        state.counters["db_MB"] = qvbench::megabytes(storePath);
        state.counters["wal_MB"] = qvbench::megabytes(storePath + "-wal");
        state.counters["rss_growth_MB"] = residentMegabytes() - rssBefore;
        client.reset();
    }
}
BENCHMARK(BM_ImRoomIntake)
    ->Args({20, 1})
    ->Args({1, 1})
    ->Args({20, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
