// Sequential requests for a 20-room page (about 10 KB) against the loopback fixture server,
// through WebClient as a list operation does it (session headers, the parameters' text, the
// reply path, the page mapped into rooms, the debug lines at the log's level) and through the
// raw HTTP client (the same headers and body; the reply left as bytes). BM_WebClientSequentialPages
// runs 1,000 pages through WebClient and reports:
// - "main_cpu_us": the main thread's own CPU time per page (thread CPU clock), and
//   "budget_main_cpu" its share of the 20 µs budget;
// - "x_raw": its wall time per page ("wall_us") over the raw client's ("raw_wall_us"), and
//   "x_raw_cpu" the same for the main thread's CPU time, both measured here in alternating
//   rounds (HttpBench times the raw client alone); "budget_x_raw" is x_raw's share of the 1.3x
//   budget;
// - "x_raw_and_parse": over the raw client that also reads the reply with a plain nlohmann
//   parse, the least a client must do before it can use the page.
// A budget share above 1 is over budget. BM_WebClientPagesAfterAPause (below) measures pages
// one at a time with the app idle in between, as an app asks for them.
//
// Figures (RelWithDebInfo, shared 8-core machine at load 2-7, several runs each):
// - Back to back, the main thread's CPU per page swings between two states: when the network
//   thread is still awake from the last reply, starting the next request is cheap; when it has
//   gone to sleep, waking it costs the main thread some tens of us in the kernel. Replies read on
//   the main loop: 57-86 us. Replies read (parsed, enveloped, mapped) on the network thread and
//   the request's fixed texts kept between settings changes: 14-51 us. The raw client: 6-19 us.
// - One page at a time after a pause (the network thread asleep at every request): WebClient
//   46-51 us of main-thread CPU, the raw client 28-31 us, so the transport alone is over the
//   20 us budget here and WebClient adds 15-22 us to it (26-27 us before the fixed texts were
//   kept). Wall time 1.05-1.29x the raw client's (budget 1.3x).
// Of what WebClient adds, per perf: the parameters' text, the request's closures and headers,
// the request-finished signal, and freeing the page's models and the reply on the main loop,
// all at cold-cache cost after the pause (the parameters' text takes 0.2 us hot).
//
// Again on a quieter 8-core machine (load about 1), six runs: back to back, main_cpu_us 42-53,
// raw 7-15; wall per page (best round) 147-180 us against the raw client's 62-129, x_raw
// 1.18-2.93. After a pause: main_cpu_us 46-49 against the raw client's 29-33, wall 1.10-1.19x.
// WebClient's wall time is steady from run to run; the raw client's swings twofold. Where the
// main thread's time goes, per perf over WebClient pages alone: 37 % waking the network thread
// (curl_multi_wakeup's write and the wake-up of a sleeping thread it causes), 30 % its own sleep
// and wake-up between request and reply, 8 % freeing the page's models, 3 % the parameters'
// text; the rest is spread thin. Time on the way between request and reply costs more than its
// own length in wall time here: 20 us of extra work on the network thread after each raw reply
// (as long as reading a page there takes) made the raw client's pages 26-44 us slower, because
// the threads waiting meanwhile sleep longer and wake slower.
//
// The after-a-pause bench also runs the raw client with a reader that parses the reply on the
// network thread ("raw_read_off_main_cpu_us"), the transport as a client that reads its replies
// off the main loop uses it. While the reply's reading was freed with the reply, on the main
// loop, that baseline cost the main thread 61-68 us against the bare raw client's 33-37 us
// (three runs, load about 3): freeing a parsed page is dear. Counted by callgrind, WebClient's
// main thread ran 26,800 instructions a page (the raw client 8,400), a third of them freeing the
// reply's outcome and its models. The engine now hands a reading back to the network thread
// once its completion has run (HttpTransferEngine::releaseRead): WebClient 18,100 instructions a
// page on the main thread, the baseline with a reader 42-45 us of CPU beside the raw client's
// 39-43 us. What WebClient then still added was mostly building the request, about 10,000
// instructions. With the header fields built once per thread until the session or a setting
// moves, a plain page's body written without a dictionary and the completion's state in one
// allocation, it runs 11,500 instructions a page against the raw client's 6,900-7,600. On a
// quiet machine (load under 1, three runs): back to back 13.8-22.5 us against the raw client's
// 8.3-9.4 us; after a pause 26.0-30.5 us against 16.8-19.7 us, the gap barely smaller than
// before, so what is left after a pause is not WebClient's instruction count.
// What it is: the code its main thread runs once per page, whose lines are cold after the pause.
// With a request's pending call answering through its own type (a msg-rule page needs no rule
// wrappers and its entries are read with its "hasNextPage" on the network thread), the header
// fields sent as the kept preamble's own, the read outcome not copied and no finished notice
// built for nobody, WebClient runs 8,070 instructions a page against the raw client's 7,500.
// After a pause, with each client on a network thread of its own (so each sleeps as long between
// its pages), the raw client takes 21-22 us (median) and WebClient 3.0-4.0 us more, against
// 6.5-9.1 us more before; back to back 18.0-18.7 us against 9.6-10.1 us (quiet, four cores).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PageReply.h"
#include "Percentile.h"
#include "ProcessMeasures.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "models/live/LiveInfo.h"
#include "net/HttpResponse.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"
#include "support/FixtureServer.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kPath = "/open/getHotestLive";
constexpr double kWait = 10.0;

// A signed-in session, a server that answers every page request with the same page, and one
// client of each kind.
class PageBench {
public:
    PageBench() : reply_(qvbench::pageReplyBody()) {
        foundation::UserDefaults::resetStandard(defaults_.path());
        shell::QVAPPSingleton::resetForTesting();
        foundation::Settings::shared().set("server.host",
                                           "127.0.0.1:" + std::to_string(server_.port()));
        shell::QVAPPSingleton::instance().cacheUserIDAndTicket("100001", "ticket-of-the-bench");
        server_.reply(std::string("/quenvox-web") + kPath,
                      qvtest::FixtureServer::Reply{
                          .body = reply_,
                          .contentType = "application/json;charset=UTF-8",
                      });
        client_ = std::make_unique<api::WebClient>();
        raw_ = std::make_unique<net::HttpSessionClient>();
        rawRead_ = std::make_unique<net::HttpSessionClient>();
        rawHeaders_ = api::WebClient::requestHeaders();
        rawUrl_ = server_.url(std::string("/quenvox-web") + kPath);
    }

    ~PageBench() {
        client_.reset();
        raw_.reset();
        rawRead_.reset();
        foundation::Settings::shared().reset();
        shell::QVAPPSingleton::resetForTesting();
    }

    bool throughWebClient() {
        bool done = false;
        std::size_t rooms = 0;
        client_->getHotestLive(
            1,
            [&](const api::Task&, const std::vector<live::LiveInfo>& list, bool) {
                rooms = list.size();
                done = true;
            },
            [&](const std::optional<std::string>&) { done = true; });
        return finish(done) && rooms == 20;
    }

    // How the raw client reads the page: not at all (the reply left as bytes), with a plain
    // parse in its completion on the main loop, or with a reader that parses it on the network
    // thread as WebClient's does (the transport's share for a client that reads its replies off
    // the main loop; the document goes back to the network thread to be freed).
    enum class Reading { None, OnMain, OffMain };

    bool throughRawClient(Reading reading = Reading::None) {
        bool done = false;
        bool whole = false;
        net::HttpResponseReader reader;
        if (reading == Reading::OffMain) {
            reader = [](const net::HttpResponse& response) -> std::shared_ptr<const void> {
                return std::make_shared<const nlohmann::json>(nlohmann::json::parse(response.body));
            };
        }
        net::HttpSessionClient& raw = reading == Reading::OffMain ? *rawRead_ : *raw_;
        raw.post(
            rawUrl_, rawHeaders_, R"({"p":1,"size":20})",
            [&](net::HttpTask&, const net::HttpResponse& response) {
                whole = response.statusCode == 200 && response.body.size() == reply_.size();
                if (reading == Reading::OnMain) {
                    whole = whole && nlohmann::json::parse(response.body)["data"]["dataList"].size() == 20;
                } else if (reading == Reading::OffMain) {
                    const auto* document = static_cast<const nlohmann::json*>(response.readResult.get());
                    whole = whole && document != nullptr && (*document)["data"]["dataList"].size() == 20;
                }
                done = true;
            },
            std::move(reader));
        return finish(done) && whole;
    }

private:
    bool finish(const bool& done) {
        const bool finished = foundation::RunLoop::main().runUntil([&] { return done; }, kWait);
        if (++requests_ % 256 == 0) server_.clearRequests();  // the server records every request
        return finished;
    }

    qvtest::TempDir defaults_{"quenvox-bench"};
    qvtest::FixtureServer server_;
    const std::string reply_;
    std::unique_ptr<api::WebClient> client_;
    // The raw client without and with a reader, each on its own connection and network thread,
    // so that where pages alternate between the clients each thread sleeps as long as
    // WebClient's between its pages.
    std::unique_ptr<net::HttpSessionClient> raw_;
    std::unique_ptr<net::HttpSessionClient> rawRead_;
    net::HttpHeaders rawHeaders_;
    std::string rawUrl_;
    int requests_ = 0;
};

constexpr double kRawRatioBudget = 1.3;
constexpr double kMainCpuBudgetUs = 20;
constexpr double kOverRawBudgetUs = 5;

void BM_WebClientSequentialPages(benchmark::State& state) {
    PageBench bench;
    const double cpuStart = qvbench::threadSeconds();
    for (auto _ : state) {
        if (!bench.throughWebClient()) {
            state.SkipWithError("page request failed");
            return;
        }
    }
    const double mainCpuUs =
        (qvbench::threadSeconds() - cpuStart) * 1e6 / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["main_cpu_us"] = mainCpuUs;
    state.counters["budget_main_cpu"] = mainCpuUs / kMainCpuBudgetUs;
    const qvbench::PairedCosts costs = qvbench::pairedCosts(
        5, 200, [&] { bench.throughRawClient(); }, [&] { bench.throughWebClient(); });
    state.counters["x_raw"] = costs.wallRatio();
    state.counters["x_raw_cpu"] = costs.cpuRatio();
    state.counters["raw_main_cpu_us"] = costs.baseline.cpuUs;
    state.counters["raw_wall_us"] = costs.baseline.wallUs;
    state.counters["wall_us"] = costs.measured.wallUs;
    state.counters["budget_x_raw"] = costs.wallRatio() / kRawRatioBudget;
    state.counters["x_raw_and_parse"] = qvbench::bestRatio(
        5, 200, [&] { bench.throughRawClient(PageBench::Reading::OnMain); },
        [&] { bench.throughWebClient(); });
}
BENCHMARK(BM_WebClientSequentialPages)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Pages as an app asks for them: one at a time with the app idle in between, so the network
// thread is asleep when each request starts (back to back, it may still be awake from the last
// reply, and waking a sleeping thread costs the waker some tens of us on this machine). For
// WebClient and for the raw client in turn (each on its own network thread, each first in a
// third of the rounds), from the start of the request to the end of its block: the main
// thread's CPU time per page, mean and median ("main_cpu_us", "main_cpu_p50_us", and the raw
// client's beside them), what WebClient adds to the transport's own share
// ("main_cpu_p50_over_raw_us", budget 5 us: "budget_over_raw", the raw client alone being over
// 20 us here), and the wall time per page and its ratio ("x_raw_wall", budget 1.3x:
// "budget_x_raw").
void BM_WebClientPagesAfterAPause(benchmark::State& state) {
    PageBench bench;
    constexpr double kPauseSeconds = 0.002;
    struct Costs {
        double cpuUs = 0;
        double wallUs = 0;
        std::vector<double> pageCpuUs;  // each page's, for the median
    };
    Costs web;
    Costs raw;
    Costs rawRead;
    std::int64_t pages = 0;
    const auto measured = [](Costs& costs, const auto& request) {
        foundation::RunLoop::main().runUntil([] { return false; }, kPauseSeconds);
        const double cpu = qvbench::threadSeconds();
        const auto wall = std::chrono::steady_clock::now();
        const bool ok = request();
        costs.wallUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wall).count();
        const double pageCpuUs = (qvbench::threadSeconds() - cpu) * 1e6;
        costs.cpuUs += pageCpuUs;
        costs.pageCpuUs.push_back(pageCpuUs);
        return ok;
    };
    for (auto _ : state) {
        // Each client goes first in a third of the rounds, so none always follows the same one.
        bool ok = true;
        for (int step = 0; step < 3 && ok; ++step) {
            switch ((pages + step) % 3) {
                case 0:
                    ok = measured(web, [&] { return bench.throughWebClient(); });
                    break;
                case 1:
                    ok = measured(raw, [&] { return bench.throughRawClient(); });
                    break;
                default:
                    ok = measured(rawRead, [&] { return bench.throughRawClient(PageBench::Reading::OffMain); });
                    break;
            }
        }
        if (!ok) {
            state.SkipWithError("page request failed");
            return;
        }
        ++pages;
    }
    const double n = static_cast<double>(pages);
    state.counters["main_cpu_us"] = web.cpuUs / n;
    state.counters["raw_main_cpu_us"] = raw.cpuUs / n;
    state.counters["main_cpu_over_raw_us"] = (web.cpuUs - raw.cpuUs) / n;
    state.counters["raw_read_off_main_cpu_us"] = rawRead.cpuUs / n;
    state.counters["main_cpu_over_raw_read_us"] = (web.cpuUs - rawRead.cpuUs) / n;
    state.counters["budget_main_cpu"] = web.cpuUs / n / kMainCpuBudgetUs;
    // Medians: a page the machine interrupted (another process, the host) weighs on the means.
    const double webP50 = qvbench::percentile(web.pageCpuUs, 50);
    const double rawP50 = qvbench::percentile(raw.pageCpuUs, 50);
    state.counters["main_cpu_p50_us"] = webP50;
    state.counters["raw_main_cpu_p50_us"] = rawP50;
    state.counters["raw_read_off_main_cpu_p50_us"] = qvbench::percentile(rawRead.pageCpuUs, 50);
    state.counters["main_cpu_p50_over_raw_us"] = webP50 - rawP50;
    // The raw client alone is over 20 us here (waking a network thread that has slept costs the
    // waker that much on these machines), so the budget is what WebClient adds: 5 us.
    state.counters["budget_over_raw"] = (webP50 - rawP50) / kOverRawBudgetUs;
    state.counters["wall_us"] = web.wallUs / n;
    state.counters["raw_wall_us"] = raw.wallUs / n;
    state.counters["x_raw_wall"] = web.wallUs / raw.wallUs;
    state.counters["budget_x_raw"] = web.wallUs / raw.wallUs / kRawRatioBudget;
}
BENCHMARK(BM_WebClientPagesAfterAPause)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
