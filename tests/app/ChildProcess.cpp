/*
 * Runs a program in a process group of its own, with pipes for its standard output and error and,
 * when asked, its standard input. Its output is gathered by two reader threads into one shared
 * Output, guarded by one mutex and condition variable. The constructor builds argv and the
 * environment before forking, wires up the pipes, opens a process descriptor for bounded waits,
 * and only then starts the readers. waitForLine and waitForExit wait on that condition variable
 * with a time limit. The destructor kills the group if it has not been reaped, wakes the readers
 * through a self-pipe, joins them and closes every descriptor.
 */
#include "app/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

extern char** environ;

// Each array is indexed 0 for Out and 1 for Err. The transcript holds both streams interleaved in
// the order the chunks arrived.
struct ChildProcess::Output {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> lines[2];
    std::string partial[2];
    bool ended[2] = {false, false};
    std::string transcript;
};

namespace {

int index(ChildProcess::Stream stream) {
    return stream == ChildProcess::Stream::Out ? 0 : 1;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(Options options) : output_(std::make_shared<Output>()) {
    // Everything the child needs is made before the fork: only async-signal-safe calls after.
    std::vector<std::string> envText;
    // An inherited entry is dropped when it starts with any option name followed by "=". For
    // example, options {"PATH","/x"} replaces the inherited PATH rather than adding a second one.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : options.env) replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced) envText.push_back(entry);
    }
    for (const auto& [name, value] : options.env) envText.push_back(name + "=" + value);
    std::vector<char*> argv;
    for (auto& arg : options.args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : envText) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int out[2], err[2], in[2] = {-1, -1};
    // Every pipe is close-on-exec, so the child keeps only what dup2 puts on 0, 1 and 2. On
    // failure pid_ stays -1, so started() is false.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 ||
        ::pipe2(wakeFds_, O_CLOEXEC) != 0 || (options.inputPipe && ::pipe2(in, O_CLOEXEC) != 0)) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const int devNull = options.inputPipe ? -1 : ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    const pid_t pid = ::fork();
    // Ignored signal dispositions survive execve, and writeInput sets SIGPIPE to SIG_IGN in this
    // process. The child therefore restores the default and clears the signal mask before running
    // the program.
    if (pid == 0) {
        ::setpgid(0, 0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(options.inputPipe ? in[0] : devNull, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // Exit code 126 means chdir failed and 127 means execve failed; waitForExit reports either
        // one.
        if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) _exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent's copies of the write ends must be closed, or the readers would never see end of
    // stream.
    closeFd(out[1]);
    closeFd(err[1]);
    closeFd(in[0]);
    int nullFd = devNull;
    closeFd(nullFd);
    if (pid < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        closeFd(out[0]);
        closeFd(err[0]);
        closeFd(in[1]);
        return;
    }
    ::setpgid(pid, pid);  // also from here, so the group exists whichever side runs first
    // The pidfd becomes readable when the child ends, which lets waitForExit poll it with a
    // timeout.
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd_ < 0) {  // no bounded wait for its end without it
        error_ = std::string("pidfd_open: ") + std::strerror(errno);
        ::kill(-pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        closeFd(out[0]);
        closeFd(err[0]);
        closeFd(in[1]);
        return;
    }
    pid_ = pid;
    inputFd_ = in[1];
    // The readers capture this, so the destructor must join them before the members go.
    readers_.emplace_back([this, fd = out[0]] { readLoop(fd, Stream::Out); });
    readers_.emplace_back([this, fd = err[0]] { readLoop(fd, Stream::Err); });
}

ChildProcess::~ChildProcess() {
    // status_ is set only by waitForExit, so a child that was never awaited is killed as a group
    // and reaped here.
    if (pid_ > 0 && !status_) {
        ::kill(-pid_, SIGKILL);  // the group this object made: the program and what it left
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    closeInput();
    // The wake byte stops the readers even while something the program left behind still holds the
    // pipes open.
    if (wakeFds_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFds_[1], &byte, 1);
    }
    for (auto& reader : readers_) reader.join();
    closeFd(wakeFds_[0]);
    closeFd(wakeFds_[1]);
    closeFd(pidfd_);
}

void ChildProcess::readLoop(int fd, Stream stream) {
    const int i = index(stream);
    char buffer[4096];
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents != 0) break;  // the object is going away
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        // A read of zero bytes is end of stream, after which ended is set below.
        if (n <= 0) break;
        std::lock_guard<std::mutex> lock(output_->mutex);
        output_->transcript.append(buffer, static_cast<size_t>(n));
        std::string& partial = output_->partial[i];
        partial.append(buffer, static_cast<size_t>(n));
        size_t eol;
        // With partial "ab\ncd", "ab" becomes a line and "cd" waits for more. Text with no final
        // newline never becomes a line.
        while ((eol = partial.find('\n')) != std::string::npos) {
            output_->lines[i].push_back(partial.substr(0, eol));
            partial.erase(0, eol + 1);
        }
        output_->changed.notify_all();
    }
    ::close(fd);
    std::lock_guard<std::mutex> lock(output_->mutex);
    output_->ended[i] = true;
    output_->changed.notify_all();
}

std::optional<std::string> ChildProcess::waitForLine(
    Stream stream, const std::function<bool(const std::string&)>& match, double seconds) {
    const int i = index(stream);
    std::optional<std::string> found;
    // seen survives across predicate calls, so each line is tested once. The wait ends on a match,
    // at stream end, or at the timeout.
    size_t seen = 0;
    std::unique_lock<std::mutex> lock(output_->mutex);
    output_->changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        for (; seen < output_->lines[i].size(); ++seen) {
            if (match(output_->lines[i][seen])) {
                found = output_->lines[i][seen];
                return true;
            }
        }
        return output_->ended[i];
    });
    return found;
}

std::vector<std::string> ChildProcess::lines(Stream stream) const {
    std::lock_guard<std::mutex> lock(output_->mutex);
    return output_->lines[index(stream)];
}

std::string ChildProcess::transcript() const {
    std::lock_guard<std::mutex> lock(output_->mutex);
    return output_->transcript;
}

std::optional<int> ChildProcess::waitForExit(double seconds) {
    // An earlier status is returned again, and a child that never started gives nullopt.
    if (status_ || pid_ <= 0) return status_;
    pollfd fd{pidfd_, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The remaining time is clamped at zero, and after an interrupted poll it is recomputed.
        const int ready = ::poll(&fd, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready > 0) break;
        if (ready == 0 || errno != EINTR) return std::nullopt;
    }
    int status = 0;
    // The pidfd was readable, so the child has ended and waitpid returns at once.
    if (::waitpid(pid_, &status, 0) != pid_) return std::nullopt;
    // A death by SIGKILL (9), for example, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The program has ended, but what it wrote last may still sit in the pipes: read both to
    // their end (within what is left of the wait), so lines() after this holds everything.
    std::unique_lock<std::mutex> lock(output_->mutex);
    output_->changed.wait_until(lock, deadline, [&] { return output_->ended[0] && output_->ended[1]; });
    return status_;
}

bool ChildProcess::signal(int number) const {
    // Unlike the destructor, this signals only the program and not its group.
    return pid_ > 0 && !status_ && ::kill(pid_, number) == 0;
}

bool ChildProcess::writeInput(std::string_view text) {
    if (inputFd_ < 0) return false;
    // A program that ended closes its end: the write then fails instead of ending the tests.
    static const bool ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
    // write may take only part of the text, so the loop continues until everything is written.
    while (!text.empty()) {
        const ssize_t n = ::write(inputFd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void ChildProcess::closeInput() {
    // Closing the write end gives the program end of file on its standard input.
    closeFd(inputFd_);
}
