// The reply path of a list operation for a 20-room page, against nlohmann::json::parse alone on
// the same bytes: what WebClient does with a finished exchange (the parse, the envelope read
// from the parser's document, the reply's debug line at the log's level) and what the page rule
// then does (the rooms mapped from "dataList", "hasNextPage"). BM_ReplyPathOfAPage reports
// "x_parse": its time per reply over the parse time, and "budget_x_parse" its share of the 1.3x
// budget (above 1: over budget), at the info level (the running app's) and at the debug level
// (every line made, handed to a sink that drops it). The path runs on one thread: its wall time
// is its CPU time.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LogLevel.h"
#include "PageReply.h"
#include "api/OperationRules.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "models/live/LiveInfo.h"
#include "net/HttpResponse.h"

namespace {

using api::OperationRules;

const std::string& replyText() {
    static const std::string text = qvbench::pageReplyBody();
    return text;
}

net::HttpResponse pageResponse() {
    net::HttpResponse response;
    response.statusCode = 200;
    response.headers.add("Content-Type", "application/json;charset=UTF-8");
    response.body = replyText();
    return response;
}

// The page operation's reply block: the msg rule around the page rule, as the list operations
// build it.
api::ReplyBlock pageBlock(std::size_t& rooms, bool& more) {
    return OperationRules::msg(
        [](const std::optional<std::string>&) {},
        OperationRules::page<live::LiveInfo>(
            [&rooms, &more](const api::Task&, const std::vector<live::LiveInfo>& list, bool next) {
                rooms = list.size();
                more = next;
            }));
}

bool replyPath(const net::HttpResponse& response, const std::string& url,
               const api::ReplyBlock& block) {
    api::WebClient::ReplyOutcome outcome = api::WebClient::readReply(response, url);
    if (!outcome.ok) return false;
    block(nullptr, outcome.envelope);
    return true;
}

void BM_ParseOnly(benchmark::State& state) {
    const std::string& text = replyText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseOnly);

constexpr double kParseRatioBudget = 1.3;

// The log at a level for one benchmark: debug lines are made and scrubbed as in the app, then
// dropped instead of written out.
class DroppedLog {
public:
    explicit DroppedLog(foundation::Log::Level level) : level_(level) {
        foundation::Log::setCapture([](const std::string&) {});
    }
    ~DroppedLog() { foundation::Log::setCapture({}); }

private:
    qvbench::LogLevelScope level_;
};

void BM_ReplyPathOfAPage(benchmark::State& state) {
    const DroppedLog level(state.range(0) != 0 ? foundation::Log::Level::Debug
                                               : foundation::Log::Level::Info);
    const net::HttpResponse response = pageResponse();
    const std::string url = "http://127.0.0.1:8080/quenvox-web/open/getHotestLive";
    std::size_t rooms = 0;
    bool more = false;
    const api::ReplyBlock block = pageBlock(rooms, more);
    if (!replyPath(response, url, block) || rooms != 20 || !more) {
        state.SkipWithError("the page did not decode");
        return;
    }
    for (auto _ : state) {
        replyPath(response, url, block);
        benchmark::DoNotOptimize(rooms);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(response.body.size()));
    const double ratio = qvbench::bestRatio(
        7, 100, [&] { benchmark::DoNotOptimize(nlohmann::json::parse(response.body)); },
        [&] { replyPath(response, url, block); });
    state.counters["x_parse"] = ratio;
    state.counters["budget_x_parse"] = ratio / kParseRatioBudget;
}
BENCHMARK(BM_ReplyPathOfAPage)->ArgName("debug")->Arg(0)->Arg(1);

}  // namespace
