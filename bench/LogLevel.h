#pragma once

// The log level a benchmark runs at: set at its start, and the level it found is back once it
// ends. A screen fixture's set-up puts the log at debug for the fixture's life, so a benchmark
// that builds one sets its level again after it (apply()).

#include "foundation/Log.h"

namespace qvbench {

class LogLevelScope {
public:
    explicit LogLevelScope(foundation::Log::Level level = foundation::Log::Level::Info)
        : saved_(foundation::Log::level()) {
        apply(level);
    }
    ~LogLevelScope() { foundation::Log::setLevel(saved_); }
    LogLevelScope(const LogLevelScope&) = delete;
    LogLevelScope& operator=(const LogLevelScope&) = delete;

    static void apply(foundation::Log::Level level = foundation::Log::Level::Info) {
        foundation::Log::setLevel(level);
    }

private:
    foundation::Log::Level saved_;
};

}  // namespace qvbench
