#pragma once

#include <memory>
#include <optional>
#include <string>

#include "automation/CommandSession.h"

namespace app {

// The running app's console: the lines of a script file, then standard
// input (read on a thread of its own, each line handed to the main loop), run
// by an automation::CommandSession that answers on standard output and stops
// the main loop when it ends. It reads nothing else: no socket, no
// environment variable.
class Console {
public:
    // Starts the session. Null, with `error` set, when the script cannot be
    // read. Call before the main loop runs: the first command runs on its
    // first turn, after the launch.
    static std::shared_ptr<automation::CommandSession> start(
        const std::optional<std::string>& scriptPath, std::string& error);
    // What `quenvox --help` prints: the options and the console's commands.
    static std::string help();
};

}  // namespace app
