// Round trip of one list request on the raw HTTP client against the loopback fixture server: the
// headers and body a page request carries, a 20-room page in reply, completion included
// (delivered through the main run loop). The reply stays bytes; WebClientBench adds the rest.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "PageReply.h"
#include "foundation/RunLoop.h"
#include "net/HttpResponse.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"
#include "support/FixtureServer.h"

namespace {

void BM_HttpSequentialPost(benchmark::State& state) {
    qvtest::FixtureServer server;
    const std::string reply = qvbench::pageReplyBody();
    server.reply("/quenvox-web/open/getHotestLive", qvtest::FixtureServer::Reply{
                                                        .body = reply,
                                                        .contentType = "application/json;charset=UTF-8",
                                                    });
    net::HttpSessionClient client;
    const std::string url = server.url("/quenvox-web/open/getHotestLive");
    const net::HttpHeaders headers{{"Content-Type", "application/json"},
                                   {"deviceToken", ""},
                                   {"deviceType", "1"},
                                   {"version", "1.0.0"},
                                   {"userId", "100001"},
                                   {"ticket", "ticket-of-the-bench"}};
    auto& loop = foundation::RunLoop::main();

    int sent = 0;
    for (auto _ : state) {
        bool done = false;
        bool whole = false;
        client.post(url, headers, R"({"p":1,"size":20})",
                    [&](net::HttpTask&, const net::HttpResponse& response) {
                        whole = response.statusCode == 200 && response.body.size() == reply.size();
                        done = true;
                    });
        if (!loop.runUntil([&] { return done; }, 10.0) || !whole) {
            state.SkipWithError("request failed");
            break;
        }
        if (++sent % 256 == 0) server.clearRequests();  // the server records every request
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HttpSequentialPost)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
