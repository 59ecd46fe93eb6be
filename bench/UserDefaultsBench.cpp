// User defaults set on the main loop while the disk is busy: a thread writes and flushes a 4 MB
// file in the same folder over and over, as other apps and the IM store's checkpoints do, while
// the main thread stores what a launch and a sign-in store (the user record of the shipped
// fixture, changed at every set, the session's keys).
//
// BM_DefaultsSetUnderBusyDisk reports, per set, the main thread's wall time at the median and the
// 99th percentile ("set_us", "set_p99_us") and its CPU time ("set_cpu_us"); the same for a set
// that is written to disk before it returns, as every set used to be ("written_set_us"); their
// ratio ("x_written"); and "budget_set", the 99th percentile over the 100 µs a set may take on
// the main loop (above 1: over budget). The background writes the sets schedule run meanwhile,
// as in the app: the loop is run between sets.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "Percentile.h"
#include "ProcessMeasures.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "support/FixtureSet.h"
#include "support/TempDir.h"

namespace {

constexpr double kSetBudgetUs = 100;
constexpr std::size_t kBusyFileBytes = std::size_t(4) << 20;

// Writes and flushes a file in `dir` until stopped.
class BusyDisk {
public:
    explicit BusyDisk(std::string dir)
        : thread_([this, path = std::move(dir) + "/busy.bin"] {
              const std::string block(64 << 10, 'b');
              while (!stop_.load()) {
                  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                  if (fd < 0) return;
                  for (std::size_t written = 0; written < kBusyFileBytes && !stop_.load();
                       written += block.size()) {
                      if (::write(fd, block.data(), block.size()) < 0) break;
                  }
                  ::fsync(fd);
                  ::close(fd);
              }
              ::unlink(path.c_str());
          }) {}
    ~BusyDisk() {
        stop_.store(true);
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

nlohmann::json userRecord() {
    const auto fixtures = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir());
    const qvtest::Fixture* user = fixtures ? fixtures->find("/confined/getUserData") : nullptr;
    if (user == nullptr) return nlohmann::json::object();
    const std::string reply = qvtest::expandPlaceholders(
        user->defaultVariant().body, {"http://127.0.0.1:1", "rtmp://127.0.0.1:1/live", "ticket"});
    return nlohmann::json::parse(reply).at("data");
}

struct SetTimes {
    std::vector<double> wallUs;
    std::vector<double> cpuUs;
};

// `sets` sets that each change the store, timed on this thread; `written` also writes each to
// disk before it returns. The loop runs between sets (not timed).
void timeSets(foundation::UserDefaults& store, nlohmann::json& record, int sets, bool written,
              SetTimes& times) {
    for (int i = 0; i < sets; ++i) {
        record["level"] = record.value("level", 0) + 1;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = qvbench::threadSeconds();
        store.setValue("CurrentLoginUserInfoCacheKey", record);
        store.setString("kUserTicketCacheKey", "ticket-" + std::to_string(i));
        if (written) store.synchronize();
        const double cpu = qvbench::threadSeconds() - cpuStart;
        const std::chrono::duration<double, std::micro> wall = std::chrono::steady_clock::now() - start;
        // Two values set: the time of one.
        times.wallUs.push_back(wall.count() / 2);
        times.cpuUs.push_back(cpu * 1e6 / 2);
        foundation::RunLoop::main().runUntilIdle();
    }
}

void BM_DefaultsSetUnderBusyDisk(benchmark::State& state) {
    qvtest::TempDir folder{"quenvox-bench-defaults"};
    nlohmann::json record = userRecord();
    foundation::UserDefaults store(folder.path());
    store.setString("kUserIdCacheKey", record.value("userId", "10001"));
    store.synchronize();
    const BusyDisk busy(folder.path());

    SetTimes deferred;
    SetTimes writtenAtOnce;
    for (auto _ : state) {
        // Alternating, so that both see the same disk.
        timeSets(store, record, 10, /*written=*/false, deferred);
        timeSets(store, record, 10, /*written=*/true, writtenAtOnce);
    }
    const double setUs = qvbench::percentile(deferred.wallUs, 50);
    const double setP99Us = qvbench::percentile(deferred.wallUs, 99);
    const double writtenUs = qvbench::percentile(writtenAtOnce.wallUs, 50);
    state.counters["set_us"] = setUs;
    state.counters["set_p99_us"] = setP99Us;
    state.counters["set_cpu_us"] = qvbench::percentile(deferred.cpuUs, 50);
    state.counters["written_set_us"] = writtenUs;
    state.counters["x_written"] = writtenUs / setUs;
    state.counters["budget_set"] = setP99Us / kSetBudgetUs;
}
BENCHMARK(BM_DefaultsSetUnderBusyDisk)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
