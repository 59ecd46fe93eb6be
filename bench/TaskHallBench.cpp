// The task hall loading 50 pages (1,000 want orders) from the loopback fixture server, as a user
// scrolling to the end does: each load-more asks the next page through the API client, maps the
// reply's orders, appends them and reloads the table, which is then laid out at its end. Prints
// the time per load-more over the first and the last 10 pages (it should stay flat: nothing is
// redone for the rows already there), then the time of one want toggle on row 999 (the request
// and the reload of that row). The baseline in the same run is the first 10 pages (20 to 220
// rows) beside the last 10 (800 to 1,000): wall time from the call to the rows laid out, and the
// main thread's own CPU time over it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "LogLevel.h"
#include "PageReply.h"
#include "api/QVAPPSingleton.h"
#include "foundation/ModelMapper.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "models/tasks/TaskInfo.h"
#include "support/FixtureServer.h"
#include "support/TempDir.h"
#include "tasks/TaskHallViewController.h"
#include "ui/TableView.h"

namespace {

constexpr double kWait = 10.0;
constexpr int kPages = 50;
constexpr int kPageSize = 20;

// The reply to a hall request: page p holds the orders (p - 1) * 20 ... p * 20 - 1.
qvtest::FixtureServer::Reply hallPage(const qvtest::FixtureServer::RecordedRequest& request) {
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    const int page =
        body.is_object() && body.contains("p") && body["p"].is_number() ? body["p"].get<int>() : 1;
    std::string items;
    for (int i = 0; i < kPageSize; ++i) {
        const int n = (page - 1) * kPageSize + i;
        tasks::TaskInfo o;
        o.taskId = "h" + std::to_string(n);
        o.taskTitle = "想看的第" + std::to_string(n) + "件事";
        o.taskBeginDate = "2026-12-20 20:00";
        o.quenvoxAmt = "50";
        o.ticketAmt = "5";
        o.channelName = "音乐";
        o.savatar = "";  // no fetch: the placeholder shows
        o.reservationCount = n;
        for (const char* name : {"音乐", "户外"}) {
            shell::TagModel tag;
            tag.tagName = name;
            o.tags.push_back(tag);
        }
        items += (i ? "," : "") + foundation::ModelMapper::toJsonText(o);
    }
    const bool more = page < kPages;
    return qvtest::FixtureServer::Reply::json(
        R"({"success":true,"code":0,"msg":"","data":{"dataList":[)" + items +
        R"(],"hasNextPage":)" + (more ? "true" : "false") + "}}");
}

void BM_TaskHallLoads50PagesThenTogglesRow999(benchmark::State& state) {
    const qvbench::LogLevelScope level;
    qvtest::TempDir defaults{"quenvox-bench"};
    foundation::UserDefaults::resetStandard(defaults.path());
    shell::QVAPPSingleton::resetForTesting();
    qvtest::FixtureServer server{qvtest::FixtureServer::Options{.recordLimit = 0}};
    foundation::Settings::shared().set("server.host", "127.0.0.1:" + std::to_string(server.port()));
    shell::QVAPPSingleton::instance().cacheUserIDAndTicket("100001", "ticket-of-the-bench");
    server.onRequest("/quenvox-web/open/getWantTaskList", hallPage);
    server.reply("/quenvox-web/open/homeChannels",
                 qvtest::FixtureServer::Reply::json(
                     R"({"success":true,"code":0,"msg":"","data":{"dataList":[]}})"));
    server.reply("/quenvox-web/confined/wantAndCancelTask",
                 qvtest::FixtureServer::Reply::json(
                     R"({"success":true,"code":0,"msg":"","data":{"reservationCount":7}})"));

    auto& loop = foundation::RunLoop::main();
    qvbench::PageTimes pages;
    double toggleMs = 0;
    for (auto _ : state) {
        auto hall = tasks::TaskHallViewController::make();
        hall->view()->setFrame({0, 0, 375, 603});
        // Page 1: the refresh the hall starts when its view loads.
        if (!loop.runUntil([&] { return hall->datas().size() == kPageSize; }, kWait)) {
            state.SkipWithError("the first page did not come");
            return;
        }
        const auto& table = hall->tableView();
        bool complete = true;
        const auto times = qvbench::timePages(kPages - 1, [&](int p) {
            const std::size_t rows = static_cast<std::size_t>(p + 2) * kPageSize;
            hall->loadMoreData();
            complete =
                complete && loop.runUntil([&] { return hall->datas().size() == rows; }, kWait);
            table->layoutIfNeeded();
            table->setContentOffset(
                {0, std::max(0.0, table->contentSize().height - table->bounds().size.height)});
            table->layoutIfNeeded();
        });
        if (!complete || hall->datas().size() != kPages * kPageSize) {
            state.SkipWithError("a page did not come");
            return;
        }
        pages = times;

        const auto start = std::chrono::steady_clock::now();
        hall->reservation(hall->datas()[999]);
        loop.runUntil([&] { return hall->datas()[999].reservationed; }, kWait);
        table->layoutIfNeeded();
        toggleMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        benchmark::DoNotOptimize(hall->datas().size());
    }
    qvbench::reportPages(state, "task hall, 50 pages to 1,000 orders", pages);
    state.counters["toggle_row999_ms"] = toggleMs;
    std::printf("task hall: want toggle on row 999: %.3f ms\n", toggleMs);
    foundation::Settings::shared().reset();
    shell::QVAPPSingleton::resetForTesting();
}
BENCHMARK(BM_TaskHallLoads50PagesThenTogglesRow999)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
