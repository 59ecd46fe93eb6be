#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// A program run by a test: its standard output and error read line by line on threads of
// their own, its end awaited through a process descriptor, every wait bounded in real time.
// It runs in a process group of its own, so whatever it started and left behind can be ended
// with it: the destructor kills that group if the program is still running.
class ChildProcess {
public:
    enum class Stream { Out, Err };

    struct Options {
        std::vector<std::string> args;  // args[0] is the program's path
        // Added to (or replacing in) the test's own environment.
        std::vector<std::pair<std::string, std::string>> env = {};
        // Give the program a pipe as standard input (kept open until closeInput()); otherwise
        // it reads /dev/null.
        bool inputPipe = false;
        // Where the program starts; empty: the test's own working folder.
        std::string workingDirectory = {};
    };

    explicit ChildProcess(Options options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the program could not be started (error() says why).
    bool started() const { return pid_ > 0; }
    const std::string& error() const { return error_; }
    pid_t pid() const { return pid_; }

    // The first line of the stream for which `match` holds, waiting for it up to `seconds`;
    // nullopt when none came in time or the stream ended without one.
    std::optional<std::string> waitForLine(Stream stream,
                                           const std::function<bool(const std::string&)>& match,
                                           double seconds);
    // Every complete line of the stream so far.
    std::vector<std::string> lines(Stream stream) const;
    // Both streams so far, for failure messages.
    std::string transcript() const;

    // The exit status (128 + n for a death by signal n), once the program ended within
    // `seconds`; nullopt when it is still running. Once it ended, its output is read to the end
    // (within the same seconds) before this returns.
    std::optional<int> waitForExit(double seconds);
    bool signal(int number) const;
    // Writes `text` to the program's standard input pipe, all of it; false when there is no pipe
    // or the program no longer reads it.
    bool writeInput(std::string_view text);
    void closeInput();

private:
    struct Output;
    void readLoop(int fd, Stream stream);

    pid_t pid_ = -1;
    int pidfd_ = -1;
    int inputFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::optional<int> status_;
    std::string error_;
    std::shared_ptr<Output> output_;
    std::vector<std::thread> readers_;
};
