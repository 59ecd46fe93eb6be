#pragma once

// The log level a benchmark runs at. A screen test fixture leaves the log at debug when it tears
// down, so a benchmark that runs after one in the same process would time the debug lines too;
// each benchmark sets the app's level at its start with one of these, and the level it found is
// back once it ends.

#include "foundation/Log.h"

namespace qvbench {

class InfoLogLevel {
public:
    InfoLogLevel() : saved_(foundation::Log::level()) { apply(); }
    ~InfoLogLevel() { foundation::Log::setLevel(saved_); }
    InfoLogLevel(const InfoLogLevel&) = delete;
    InfoLogLevel& operator=(const InfoLogLevel&) = delete;

    // Again, after a fixture's set-up has changed it.
    static void apply() { foundation::Log::setLevel(foundation::Log::Level::Info); }

private:
    foundation::Log::Level saved_;
};

}  // namespace qvbench
