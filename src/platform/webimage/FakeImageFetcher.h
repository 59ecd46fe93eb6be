#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "webimage/ImageFetcher.h"

namespace webimage {

// An ImageFetcher for tests and offline runs. Each URL (or, by default,
// every URL) is scripted to succeed with bytes, fail, or never answer, after
// a latency on the main loop's clock, fixed or drawn from a seeded range.
class FakeImageFetcher : public ImageFetcher {
public:
    enum class Behavior { Succeed, Fail, Never };
    struct Script {
        Behavior behavior = Behavior::Fail;
        std::string bytes;
        double latency = 0;
    };

    FakeImageFetcher();
    ~FakeImageFetcher() override;

    void setDefault(Script script) { default_ = std::move(script); }
    void script(const std::string& url, Script script) { scripts_[url] = std::move(script); }
    // Latencies uniform in [minSeconds, maxSeconds] (millisecond steps),
    // replacing the scripts' own, from a generator seeded with `seed`.
    void setRandomLatency(double minSeconds, double maxSeconds, std::uint64_t seed);

    std::uint64_t fetch(const std::string& url, Callback callback) override;
    void cancel(std::uint64_t id) override;

    // Every URL fetched, in order.
    const std::vector<std::string>& requests() const { return requests_; }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    Script default_;
    std::map<std::string, Script> scripts_;
    std::optional<double> minLatency_, maxLatency_;
    std::optional<foundation::Random> random_;
    std::vector<std::string> requests_;
    // fetch id -> run loop job id (0 for a fetch that never answers)
    std::map<std::uint64_t, std::uint64_t> pending_;
    std::uint64_t nextId_ = 1;
};

}  // namespace webimage
