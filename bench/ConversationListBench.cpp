// The private messages' list screens at scale, on the app the Mine tab's tests drive (the viewer
// signed in, the in-process IM service delivering, the application delegate dispatching each
// one-to-one text, the loopback fixture server answering every profile request with the profile
// of the IM identity asked for). The fixture's debug log is set back to the app's level.
//
// BM_ConversationListReload/N: the conversation list over N private conversations: its first load
// (every peer's profile asked), then a reload as a return from a chat makes it, from the call to
// the rows laid out in the table, with the profile requests it sent. The reference in the same
// run is the IM client's walk of its private conversations alone (what any load reads). Real
// time. Budget: the reload of 1,000 with profiles known within 50 ms and no request per peer.
//
// BM_ConversationListBurst/rows/list: 500 private messages a second for 4 s of the virtual clock,
// one every 2 ms, alternately from a listed peer and from a peer not listed yet (1,000 new peers
// in all), each its own service delivery, while the list of `rows` conversations shows on the
// window. Figures: the main thread's CPU time per 1/60-s window of the virtual clock (max, p99,
// windows over 8.3 ms), and the profile requests the burst sent. The reference in the same run
// is the same burst with no list (list 0): the delivery, the store and the dispatch alone.
// Budget: every window under 8.3 ms.
//
// BM_MineUnreadLookUp/N: the Mine tab's message button set again (refreshMessageButton, which
// asks hasNoRead) with N private conversations all read, as on each private message while the
// user reads along in a chat. The reference in the same run is the store's own unread total of
// the one-to-one conversations. Budget: 20 us per look-up at 5,000.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LogLevel.h"
#include "Percentile.h"
#include "ProcessMeasures.h"
#include "profile/MessagesFixture.h"
#include "shell/ImClientExtension.h"
#include "ui/AnimationEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
using qvbench::percentile;
using qvbench::threadSeconds;

constexpr double kWindow = 1.0 / 60;
constexpr double kRealWait = 60;
constexpr double kWindowBudgetMs = 8.3;
constexpr double kLoadBudgetMs = 50;
constexpr double kLookUpBudgetUs = 20;
constexpr const char* kProfilePath = "/confined/getSimpleUserData";

std::string peer(int n) { return "quenvox_" + std::to_string(300000 + n); }

class ListBench : public messagestest::MessagesTest {
public:
    void TestBody() override {}
    using messagestest::MessagesTest::advance;
    using messagestest::MessagesTest::imService;
    using messagestest::MessagesTest::loop;
    using messagestest::MessagesTest::openMine;
    using messagestest::MessagesTest::runUntilIdle;
    using messagestest::MessagesTest::waitingText;

    // The app signed in with `conversations` private conversations of one message each, peers
    // peer(0)..., the server answering every profile request.
    bool start(int conversations) {
        SetUp();
        qvbench::LogLevelScope::apply();  // the fixture set the log to debug
        ui::AnimationEngine::shared().setRecording(false);
        server.onRequest(api(kProfilePath), [](const qvtest::FixtureServer::RecordedRequest& r) {
            const auto body = nlohmann::json::parse(r.body, nullptr, false);
            const std::string target = body.is_object() ? body.value("targetId", "") : "";
            const nlohmann::json data = {
                {"userId", "u-" + target}, {"name", "用户" + target.substr(std::min<std::size_t>(8, target.size()))},
                {"txIdentifier", target}, {"avatar", "http://127.0.0.1/images/avatar-demo.png"}};
            return ok(data.dump());
        });
        std::vector<im::ImTestControls::Incoming> batch;
        for (int i = 0; i < conversations; ++i) {
            batch.push_back({peer(i), im::ConversationType::C2C, "", {im::TextElem::make("你好，第" + std::to_string(i) + "位")}});
            if (batch.size() == 500 || i + 1 == conversations) {
                imControls().injectBatch(batch);
                batch.clear();
                runUntilIdle();
            }
        }
        imControls().waitForStoreCheckpoints();
        return shell::ImClientExtension::privateConversations(im::ImClient::shared()).size() ==
               static_cast<std::size_t>(conversations);
    }
    void finish() { TearDown(); }

    std::size_t profileRequests() const { return requestsTo(kProfilePath).size(); }

    // The list shown as the window's root, its first load in.
    std::shared_ptr<profile::MessageRecordViewController> showList(std::size_t rows) {
        auto list = show(profile::MessageRecordViewController::make());
        if (!loop().runUntil([&] { return list->userInfos().size() >= rows && waitingText(list).empty(); }, kRealWait)) {
            return nullptr;
        }
        settle();
        return list;
    }
};

// --- load -------------------------------------------------------------------------------------

void BM_ConversationListReload(benchmark::State& state) {
    const auto conversations = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ListBench bench;
        if (!bench.start(conversations)) return state.SkipWithError("set-up failed");
        auto& client = im::ImClient::shared();
        const auto walkStart = Clock::now();
        const auto walked = shell::ImClientExtension::privateConversations(client).size();
        const double walkMs = qvbench::msSince(walkStart);

        const auto firstStart = Clock::now();
        auto list = bench.showList(static_cast<std::size_t>(conversations));
        const double firstMs = qvbench::msSince(firstStart);
        if (!list) return state.SkipWithError("the first load did not land");
        const auto firstRequests = bench.profileRequests();

        // The return from a chat.
        std::vector<double> reloads;
        std::size_t reloadRequests = 0;
        for (int i = 0; i < 5; ++i) {
            const auto before = bench.profileRequests();
            const auto start = Clock::now();
            list->loadNewDatas();
            const bool landed = bench.loop().runUntil(
                [&] { return bench.waitingText(list).empty() && list->userInfos().size() == walked; },
                kRealWait);
            list->tableView()->layoutIfNeeded();
            reloads.push_back(qvbench::msSince(start));
            if (!landed) return state.SkipWithError("a reload did not land");
            reloadRequests = bench.profileRequests() - before;
        }
        const double reloadMs = percentile(reloads, 50);
        state.counters["walk_ms"] = walkMs;
        state.counters["first_load_ms"] = firstMs;
        state.counters["first_load_requests"] = static_cast<double>(firstRequests);
        state.counters["reload_ms_p50"] = reloadMs;
        state.counters["reload_requests"] = static_cast<double>(reloadRequests);
        std::printf("conversation list, %d conversations: reference (the client's walk) %.2f ms; first load %.1f ms "
                    "with %zu profile requests; reload (p50 of 5) %.2f ms with %zu requests (budget %.0f ms, ratio %.2f)\n",
                    conversations, walkMs, firstMs, firstRequests, reloadMs, reloadRequests, kLoadBudgetMs,
                    reloadMs / kLoadBudgetMs);
        list.reset();
        bench.finish();
    }
}
BENCHMARK(BM_ConversationListReload)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- burst ------------------------------------------------------------------------------------

void BM_ConversationListBurst(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    const bool withList = state.range(1) == 1;
    constexpr int kPerSecond = 500;
    constexpr double kSeconds = 4;
    const int messages = static_cast<int>(kPerSecond * kSeconds);
    const double gap = 1.0 / kPerSecond;
    for (auto _ : state) {
        ListBench bench;
        if (!bench.start(rows)) return state.SkipWithError("set-up failed");
        std::shared_ptr<profile::MessageRecordViewController> list;
        if (withList) {
            list = bench.showList(static_cast<std::size_t>(rows));
            if (!list) return state.SkipWithError("the first load did not land");
        }
        const auto requestsBefore = bench.profileRequests();
        std::vector<double> windows;
        double windowCpu = 0;
        double windowEnd = bench.loop().now() + kWindow;
        int newPeers = 0;
        for (int i = 0; i < messages; ++i) {
            // Alternately a listed peer (spread over the list) and a new one.
            const std::string sender = i % 2 == 0 ? peer((i * 7) % rows) : peer(rows + newPeers++);
            const double start = threadSeconds();
            bench.imService().injectIncoming(roomtest::kViewerIm, sender, im::ConversationType::C2C, "",
                                             {im::TextElem::make("第" + std::to_string(i) + "条消息")});
            bench.runUntilIdle();
            bench.advance(gap);
            windowCpu += threadSeconds() - start;
            if (bench.loop().now() >= windowEnd - 1e-9) {
                windows.push_back(windowCpu * 1000);
                windowCpu = 0;
                windowEnd += kWindow;
            }
        }
        // What the burst left running (replies, fades) belongs to it.
        const double start = threadSeconds();
        bench.loop().runUntil([&] { return !withList || list->userInfos().size() >= static_cast<std::size_t>(rows + newPeers); },
                              kRealWait);
        bench.advance(1);
        windows.push_back((windowCpu + threadSeconds() - start) * 1000);
        const auto requests = bench.profileRequests() - requestsBefore;
        const double worst = *std::max_element(windows.begin(), windows.end());
        const auto over = std::count_if(windows.begin(), windows.end(), [](double ms) { return ms > kWindowBudgetMs; });
        state.counters["windows"] = static_cast<double>(windows.size());
        state.counters["window_max_ms"] = worst;
        state.counters["window_p99_ms"] = percentile(windows, 99);
        state.counters["window_p50_ms"] = percentile(windows, 50);
        state.counters["windows_over_8_3ms"] = static_cast<double>(over);
        state.counters["profile_requests"] = static_cast<double>(requests);
        state.counters["rows_end"] = list ? static_cast<double>(list->userInfos().size()) : 0;
        state.SetLabel(withList ? "list" : "reference: no list");
        std::printf("burst, %s, %d rows before: main-loop CPU per 1/60-s window p50 %.2f, p99 %.2f, max %.2f ms "
                    "(budget %.1f, ratio %.2f), %ld of %zu windows over; %zu profile requests; %zu rows after\n",
                    withList ? "list" : "reference (no list)", rows, percentile(windows, 50), percentile(windows, 99),
                    worst, kWindowBudgetMs, worst / kWindowBudgetMs, static_cast<long>(over), windows.size(), requests,
                    list ? list->userInfos().size() : std::size_t{0});
        list.reset();
        bench.finish();
    }
}
BENCHMARK(BM_ConversationListBurst)
    ->ArgNames({"rows", "list"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// --- the Mine tab's unread look-up --------------------------------------------------------------

void BM_MineUnreadLookUp(benchmark::State& state) {
    const auto conversations = static_cast<int>(state.range(0));
    ListBench bench;
    if (!bench.start(conversations)) return state.SkipWithError("set-up failed");
    auto& client = im::ImClient::shared();
    for (const auto& conversation : shell::ImClientExtension::privateConversations(client)) {
        conversation->setReadMessage();
    }
    auto mine = bench.openMine();
    if (!mine) return state.SkipWithError("no Mine screen");
    constexpr int kRounds = 2000;
    // The reference: the store's own total.
    auto start = Clock::now();
    std::int64_t total = 0;
    for (int i = 0; i < kRounds; ++i) total += client.getUnreadTotal(im::ConversationType::C2C, {"syslogic"});
    const double storeUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRounds;
    benchmark::DoNotOptimize(total);
    double lookUpUs = 0;
    for (auto _ : state) {
        start = Clock::now();
        for (int i = 0; i < kRounds; ++i) mine->refreshMessageButton();
        lookUpUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRounds;
    }
    const bool unread = shell::ImClientExtension::hasNoRead();
    state.counters["store_total_us"] = storeUs;
    state.counters["look_up_us"] = lookUpUs;
    state.counters["unread"] = unread ? 1 : 0;
    std::printf("Mine's message button, %d read conversations: %.2f us per look-up (budget %.0f, ratio %.2f); "
                "reference (the store's unread total) %.2f us\n",
                conversations, lookUpUs, kLookUpBudgetUs, lookUpUs / kLookUpBudgetUs, storeUs);
    mine.reset();
    bench.finish();
}
BENCHMARK(BM_MineUnreadLookUp)->Arg(1000)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
