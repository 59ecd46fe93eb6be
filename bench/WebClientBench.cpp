// Sequential requests for a 20-room page (about 10 KB) against the loopback fixture server,
// through WebClient as a list operation does it (session headers, the parameters' text, the
// reply path, the page mapped into rooms, the debug lines at the log's level) and through the
// raw HTTP client (the same headers and body; the reply left as bytes). BM_WebClientSequentialPages
// runs 1,000 pages through WebClient and reports:
// - "main_cpu_us": the main thread's own CPU time per page (thread CPU clock), and
//   "budget_main_cpu" its share of the 20 µs budget;
// - "x_raw": its wall time per page over the raw client's, and "x_raw_cpu" the same for the main
//   thread's CPU time, both measured here in alternating rounds (HttpBench times the raw client
//   alone); "budget_x_raw" is x_raw's share of the 1.3x budget;
// - "x_raw_and_parse": over the raw client that also reads the reply with a plain nlohmann
//   parse, the least a client must do before it can use the page.
// A budget share above 1 is over budget.

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PageReply.h"
#include "ProcessMeasures.h"
#include "api/WebClient.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "live/LiveInfo.h"
#include "net/HttpResponse.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"
#include "shell/QVAPPSingleton.h"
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
        rawHeaders_ = api::WebClient::requestHeaders();
        rawUrl_ = server_.url(std::string("/quenvox-web") + kPath);
    }

    ~PageBench() {
        client_.reset();
        raw_.reset();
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

    bool throughRawClient(bool parse = false) {
        bool done = false;
        bool whole = false;
        raw_->post(rawUrl_, rawHeaders_, R"({"p":1,"size":20})",
                   [&](net::HttpTask&, const net::HttpResponse& response) {
                       whole = response.statusCode == 200 && response.body.size() == reply_.size();
                       if (parse) whole = whole && nlohmann::json::parse(response.body)["data"]
                                                           ["dataList"].size() == 20;
                       done = true;
                   });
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
    std::unique_ptr<net::HttpSessionClient> raw_;
    net::HttpHeaders rawHeaders_;
    std::string rawUrl_;
    int requests_ = 0;
};

constexpr double kRawRatioBudget = 1.3;
constexpr double kMainCpuBudgetUs = 20;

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
    state.counters["budget_x_raw"] = costs.wallRatio() / kRawRatioBudget;
    state.counters["x_raw_and_parse"] = qvbench::bestRatio(
        5, 200, [&] { bench.throughRawClient(/*parse=*/true); },
        [&] { bench.throughWebClient(); });
}
BENCHMARK(BM_WebClientSequentialPages)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
