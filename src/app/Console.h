#pragma once

#include <atomic>
#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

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
    static std::unique_ptr<Console> start(const std::optional<std::string>& scriptPath,
                                          std::string& error);
    // Stops reading standard input (a read waiting for a line ends) and joins the thread that
    // read it, so that it never outlives main. Lines not handed over yet are dropped.
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    const std::shared_ptr<automation::CommandSession>& session() const { return session_; }
    // What `quenvox --help` prints: the options and the console's commands.
    static std::string help();

    // The most a line may hold (without its line break): a longer one is answered with an
    // error, its bytes dropped as they come, and reading goes on with the next line.
    static constexpr std::size_t kMaxLineBytes = 16u << 20;
    enum class LineRead { Line, TooLong, End };
    // Reads the next line of `in` into `line` (without its '\n'), keeping at most `maxBytes`:
    // Line; TooLong when it held more (the rest of it up to its line break is read and
    // dropped; `line` empty); End when the input has ended (a last line without a line
    // break still comes as a Line first).
    static LineRead readLine(std::istream& in, std::string& line, std::size_t maxBytes = kMaxLineBytes);
    // The answer to a line longer than the cap.
    static std::string tooLongAnswer();

private:
    Console(std::shared_ptr<automation::CommandSession> session, int wakeFd);
    // The reading thread's loop over standard input.
    void readInput();

    std::shared_ptr<automation::CommandSession> session_;
    int wakeFd_;  // an event that ends a read under way
    std::atomic<bool> closing_{false};
    std::thread reader_;
};

}  // namespace app
