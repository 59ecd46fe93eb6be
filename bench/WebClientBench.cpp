// Sequential requests for a 20-room page against the loopback fixture server, through WebClient
// as a list operation does it (session headers, the parameters' text, the reply path, the page
// mapped into rooms, the debug lines at the log's level) and through the raw HTTP client (the
// same headers and body; the reply left as bytes). The WebClient benchmark reports "x_raw": its
// time per request over the raw client's, both measured here in alternating rounds (HttpBench
// times the raw client alone), and "x_raw_and_parse": over the raw client that also reads the
// reply with a plain nlohmann parse, the least a client must do before it can use the page.

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PageReply.h"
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

void BM_WebClientSequentialPages(benchmark::State& state) {
    PageBench bench;
    for (auto _ : state) {
        if (!bench.throughWebClient()) {
            state.SkipWithError("page request failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["x_raw"] = qvbench::bestRatio(
        5, 200, [&] { bench.throughRawClient(); }, [&] { bench.throughWebClient(); });
    state.counters["x_raw_and_parse"] = qvbench::bestRatio(
        5, 200, [&] { bench.throughRawClient(/*parse=*/true); },
        [&] { bench.throughWebClient(); });
}
BENCHMARK(BM_WebClientSequentialPages)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
