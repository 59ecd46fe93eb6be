#pragma once

// What the server answers for one page of a room list: 20 rooms in the envelope, as the list
// operations receive them (keys the app does not read, nulls to remove, texts in Chinese), and
// the timing helpers the ratio counters share (wall time, and the calling thread's CPU time).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "ProcessMeasures.h"

namespace qvbench {

// One room of the page; every '#' becomes the room's index.
inline constexpr const char* kRoomTemplate =
    R"({"name":"主播#号","avatar":"http://img.quenvox.test/upload/avatar/2026/01/#.jpg",)"
    R"("userId":"10000#","viewerCount":1#7,"coverUrl":"http://img.quenvox.test/upload/cover/2026/01/c#.jpg",)"
    R"("roomId":"2000#","groupId":"@TGS#2000#","rtmpPullAddr":"rtmp://127.0.0.1:1935/live/2000#",)"
    R"("taskId":null,"secret":false,"ticketPrice":null,"title":"今晚一起聊天 ##","city":"杭州市",)"
    R"("level":#,"distance":#.25,"startTime":17672256000#,"tags":[{"id":"3","tagName":"音乐"}],)"
    R"("remark":null})";

inline std::string pageReplyBody(int rooms = 20) {
    std::string items;
    for (int i = 0; i < rooms; ++i) {
        if (i > 0) items += ',';
        for (const char* c = kRoomTemplate; *c != '\0'; ++c) {
            if (*c == '#') {
                items += std::to_string(i);
            } else {
                items += *c;
            }
        }
    }
    return R"({"success":true,"code":0,"msg":null,"data":{"dataList":[)" + items +
           R"(],"hasNextPage":true,"extra":null}})";
}

// Nanoseconds per call of `fn`, over `calls` calls.
template <class Fn>
double nanosPerCall(int calls, Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) fn();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / calls;
}

// Time of `measured` over time of `baseline`, each the best of `rounds` rounds of `calls` calls
// taken alternately, so that both see the same machine load.
template <class Baseline, class Measured>
double bestRatio(int rounds, int calls, Baseline&& baseline, Measured&& measured) {
    double base = 1e300;
    double other = 1e300;
    for (int round = 0; round < rounds; ++round) {
        base = std::min(base, nanosPerCall(calls, baseline));
        other = std::min(other, nanosPerCall(calls, measured));
    }
    return other / base;
}

// Wall time and the calling thread's own CPU time per call, in microseconds.
struct CallCost {
    double wallUs = 1e300;
    double cpuUs = 1e300;
};

template <class Fn>
CallCost costPerCall(int calls, Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadSeconds();
    for (int i = 0; i < calls; ++i) fn();
    const double cpu = threadSeconds() - cpuStart;
    const std::chrono::duration<double, std::micro> wall = std::chrono::steady_clock::now() - start;
    return {wall.count() / calls, cpu * 1e6 / calls};
}

// The best wall and the best CPU time per call of `baseline` and of `measured`, over `rounds`
// rounds of `calls` calls taken alternately.
struct PairedCosts {
    CallCost baseline;
    CallCost measured;
    double wallRatio() const { return measured.wallUs / baseline.wallUs; }
    double cpuRatio() const { return measured.cpuUs / baseline.cpuUs; }
};

template <class Baseline, class Measured>
PairedCosts pairedCosts(int rounds, int calls, Baseline&& baseline, Measured&& measured) {
    PairedCosts costs;
    for (int round = 0; round < rounds; ++round) {
        const CallCost base = costPerCall(calls, baseline);
        const CallCost other = costPerCall(calls, measured);
        costs.baseline = {std::min(costs.baseline.wallUs, base.wallUs),
                          std::min(costs.baseline.cpuUs, base.cpuUs)};
        costs.measured = {std::min(costs.measured.wallUs, other.wallUs),
                          std::min(costs.measured.cpuUs, other.cpuUs)};
    }
    return costs;
}

// The mean milliseconds of `page(p)` over the first and the last 10 of `pages` pages run in
// order (a list growing page by page should take as long at its end as at its start): wall time,
// and the calling thread's own CPU time (what the main loop spent, without the waits for the
// server, and less swayed by the machine's load).
struct PageTimes {
    double firstMs = 0;
    double lastMs = 0;
    double firstCpuMs = 0;
    double lastCpuMs = 0;
    double ratio() const { return firstMs > 0 ? lastMs / firstMs : 0; }
    double cpuRatio() const { return firstCpuMs > 0 ? lastCpuMs / firstCpuMs : 0; }
};
template <class Page>
PageTimes timePages(int pages, Page&& page) {
    PageTimes times;
    for (int p = 0; p < pages; ++p) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadSeconds();
        page(p);
        const double cpuMs = (threadSeconds() - cpuStart) * 1e3;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (p < 10) {
            times.firstMs += ms / 10;
            times.firstCpuMs += cpuMs / 10;
        }
        if (p >= pages - 10) {
            times.lastMs += ms / 10;
            times.lastCpuMs += cpuMs / 10;
        }
    }
    return times;
}

// The page times as counters and one printed line: `what` says the list and its length.
inline void reportPages(benchmark::State& state, const std::string& what, const PageTimes& t) {
    state.counters["first10_ms_per_page"] = t.firstMs;
    state.counters["last10_ms_per_page"] = t.lastMs;
    state.counters["ratio"] = t.ratio();
    state.counters["first10_cpu_ms_per_page"] = t.firstCpuMs;
    state.counters["last10_cpu_ms_per_page"] = t.lastCpuMs;
    state.counters["cpu_ratio"] = t.cpuRatio();
    std::printf("%s: %.3f ms per load-more over the last 10 pages against %.3f over the first 10 (ratio %.2f); "
                "main-thread CPU %.3f against %.3f (ratio %.2f)\n",
                what.c_str(), t.lastMs, t.firstMs, t.ratio(), t.lastCpuMs, t.firstCpuMs, t.cpuRatio());
}

}  // namespace qvbench
