// Notification centre growth costs. Each benchmark runs with no unrelated observers (the
// baseline) and with many, so the ratio shows what the other observers cost:
// - a post reaching its few observers while thousands of others listen to other names;
// - registering and dropping one observer while thousands of others stay registered.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"

using foundation::Notification;
using foundation::NotificationCenter;
using foundation::ObservationToken;

namespace {

// `others` observers, each on its own name, plus half of them owner-bound.
struct Crowd {
    std::vector<ObservationToken> tokens;
    std::vector<std::shared_ptr<int>> owners;

    Crowd(NotificationCenter& center, std::int64_t others) {
        for (std::int64_t i = 0; i < others; ++i) {
            const std::string name = "other." + std::to_string(i);
            if (i % 2 == 0) {
                tokens.push_back(center.addObserver(name, [](const Notification&) {}));
            } else {
                owners.push_back(std::make_shared<int>(0));
                center.addObserver(owners.back(), name, [](const Notification&) {});
            }
        }
    }
};

void BM_PostAmongOtherNames(benchmark::State& state) {
    NotificationCenter center;
    Crowd crowd(center, state.range(0));
    std::int64_t heard = 0;
    std::vector<ObservationToken> listeners;
    for (int i = 0; i < 3; ++i) {
        listeners.push_back(center.addObserver("wanted", [&heard](const Notification&) { ++heard; }));
    }
    for (auto _ : state) center.post("wanted");
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostAmongOtherNames)->Arg(0)->Arg(1000)->Arg(10000);

void BM_AddAndRemoveAmongOthers(benchmark::State& state) {
    NotificationCenter center;
    Crowd crowd(center, state.range(0));
    for (auto _ : state) {
        auto token = center.addObserver("churn", [](const Notification&) {});
        benchmark::DoNotOptimize(token);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddAndRemoveAmongOthers)->Arg(0)->Arg(1000)->Arg(10000);

void BM_OwnerBoundAddAndRemoveAmongOthers(benchmark::State& state) {
    NotificationCenter center;
    Crowd crowd(center, state.range(0));
    auto owner = std::make_shared<int>(0);
    for (auto _ : state) {
        center.addObserver(owner, "churn", [](const Notification&) {});
        center.removeObserver(owner);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OwnerBoundAddAndRemoveAmongOthers)->Arg(0)->Arg(1000)->Arg(10000);

}  // namespace
