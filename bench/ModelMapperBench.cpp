// The reply path of a list operation for a 20-room page, against nlohmann::json::parse alone on
// the same bytes: what WebClient does with a finished exchange (the depth-limited parse, null-key
// removal, the envelope, the reply's debug line at the log's level) and what the page rule then
// does (the rooms mapped from "dataList", "hasNextPage"). BM_ReplyPathOfAPage reports "x_parse":
// its time per reply over the parse time.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PageReply.h"
#include "api/OperationRules.h"
#include "api/WebClient.h"
#include "live/LiveInfo.h"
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

void BM_ReplyPathOfAPage(benchmark::State& state) {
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
    state.counters["x_parse"] = qvbench::bestRatio(
        7, 100, [&] { benchmark::DoNotOptimize(nlohmann::json::parse(response.body)); },
        [&] { replyPath(response, url, block); });
}
BENCHMARK(BM_ReplyPathOfAPage);

}  // namespace
