// Round trip of one small JSON POST on a single client against the loopback
// fixture server, completion included (delivered through the main run loop).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "net/HttpResponse.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"
#include "support/FixtureServer.h"

namespace {

void BM_HttpSequentialPost(benchmark::State& state) {
    testsupport::FixtureServer server;
    server.reply("/quenvox-web/open/ping",
                 testsupport::FixtureServer::Reply::json(
                     R"({"success":true,"code":0,"msg":"ok","data":{"n":1}})"));
    net::HttpSessionClient client;
    const std::string url = server.url("/quenvox-web/open/ping");
    const net::HttpHeaders headers{
        {"Content-Type", "application/json"}, {"deviceType", "1"}, {"version", "1.0"}};
    auto& loop = foundation::RunLoop::main();

    for (auto _ : state) {
        bool done = false;
        int status = 0;
        client.post(url, headers, "{}", [&](net::HttpTask&, const net::HttpResponse& response) {
            status = response.statusCode;
            done = true;
        });
        if (!loop.runUntil([&] { return done; }, 10.0) || status != 200) {
            state.SkipWithError("request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HttpSequentialPost)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
