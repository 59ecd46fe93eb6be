// Launch: process start to the first screen rendered, measured by starting the quenvox
// executable as a user would and waiting for it to end.
//
// - BM_Launch_SpawnBaseline: a tiny program (/bin/true): what starting any process costs here.
// - BM_Launch_ToMain: quenvox with arguments it refuses, so it ends at the top of main: loading
//   and relocating its shared libraries and running static initialisers.
// - BM_Launch_ToFirstScreen: quenvox --first-frame: launch, the first screen on the key window,
//   one drawing of that window at the screen's scale, then exit. The launch budget is about this.
// - BM_Launch_ToScreenshot: quenvox --screenshot FILE --after 0: the same at 1 pixel per point
//   plus encoding and writing the PNG.
// - BM_Launch_SignedInToFirstScreen: quenvox --first-frame for a signed-in user: a data folder
//   holding the session, the user record (the shipped fixture's, with an IM identity) and the IM
//   store an earlier launch made, so the launch shows the main tab bar and logs in to IM. The
//   server address is a closed loopback port: the launch's requests fail, after the first frame.
//   "budget_quiet" and "budget_loaded" are its time over the budgets of 40 ms on a quiet machine
//   and 60 ms under load (above 1: over budget).
//
// The executable is the one this build made; QV_BENCH_QUENVOX names another (an older build, to
// compare). Every launch gets a data folder of its own, made and removed outside the timed part
// (empty, so that it is a first launch, or a copy of the signed-in one), and none reads or writes
// anything of the user's. A launch
// that has not ended after kLaunchTimeLimit is killed and the benchmark stops with an error.
// Compare them in one run: the first-screen time minus the to-main time is the application's own
// start-up work, the to-main time minus the baseline is the libraries'.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/UserDefaults.h"
#include "support/FixtureSet.h"

extern char** environ;

namespace {

#ifndef QV_QUENVOX_EXE
#define QV_QUENVOX_EXE "quenvox"
#endif

// Far beyond any launch; a launch that takes longer is stuck.
constexpr auto kLaunchTimeLimit = std::chrono::seconds(30);

std::string quenvox() {
    const char* other = std::getenv("QV_BENCH_QUENVOX");
    return other != nullptr && *other != '\0' ? other : QV_QUENVOX_EXE;
}

// A folder made now under the temporary folder; "" when it cannot be made.
std::string makeTempFolder(const std::string& parent, const char* name) {
    std::string path = (std::filesystem::path(parent) / (std::string(name) + "-XXXXXX")).string();
    return ::mkdtemp(path.data()) != nullptr ? path : std::string();
}

// Made on first use, removed when the benchmark program ends.
const std::string& scratchFolder() {
    struct Folder {
        std::string path;
        bool made = false;
        Folder() {
            const std::string temp = std::filesystem::temp_directory_path().string();
            path = makeTempFolder(temp, "quenvox-launch");
            made = !path.empty();
            if (!made) path = temp;
        }
        ~Folder() {
            std::error_code ignored;
            if (made) std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Waits for the child to end, up to the limit; its wait status, or nullopt when it was still
// running then (it is killed and reaped).
std::optional<int> waitWithLimit(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kLaunchTimeLimit;
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            if (pidfd >= 0) ::close(pidfd);
            return std::nullopt;
        }
        // The process's descriptor turns readable when it ends; without one (an old kernel),
        // look again after a millisecond.
        if (pidfd >= 0) {
            pollfd ended{pidfd, POLLIN, 0};
            ::poll(&ended, 1, static_cast<int>(left.count()));
        } else {
            ::usleep(1000);
        }
    }
    if (pidfd >= 0) ::close(pidfd);
    return status;
}

// The server address of every launch: a loopback port nothing listens on, so nothing a launch
// asks for leaves the machine (its requests fail at once).
constexpr const char* kClosedServer = "127.0.0.1:1";

// Runs `args` (args[0] is the program) with stdin, stdout and stderr on /dev/null, the data
// folder at dataDir and the server at kClosedServer; returns the exit status, -1 when it could
// not start or did not exit, -2 when it did not end within the limit.
int runToEnd(const std::vector<std::string>& args, const std::string& dataDir) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> env = {"QV_DATA_DIR=" + dataDir,
                                    std::string("QV_SERVER_HOST=") + kClosedServer};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QV_DATA_DIR=", 0) != 0 && entry.rfind("QV_SERVER_HOST=", 0) != 0) {
            env.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    const auto status = waitWithLimit(pid);
    if (!status) return -2;
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

// Runs the launch once per iteration, each in a data folder of its own: empty, or a copy of
// `templateDir`. The mean launch in milliseconds (0 when it stopped with an error).
double timeRuns(benchmark::State& state, const std::vector<std::string>& args, int expectedStatus,
                const std::string& templateDir = {}) {
    double totalSeconds = 0;
    int runs = 0;
    for (auto _ : state) {
        // The data folder for each launch, made outside the timed part.
        const std::string dataDir = makeTempFolder(scratchFolder(), "data");
        if (dataDir.empty()) {
            state.SkipWithError("cannot make a data folder");
            return 0;
        }
        if (!templateDir.empty()) {
            std::error_code failed;
            std::filesystem::copy(templateDir, dataDir, std::filesystem::copy_options::recursive,
                                  failed);
            if (failed) {
                state.SkipWithError("cannot copy the signed-in data folder");
                return 0;
            }
        }
        const auto start = std::chrono::steady_clock::now();
        const int status = runToEnd(args, dataDir);
        const auto end = std::chrono::steady_clock::now();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        if (status == -2) {
            state.SkipWithError((args[0] + " did not end within the time limit").c_str());
            return 0;
        }
        if (status != expectedStatus) {
            state.SkipWithError(("unexpected exit status " + std::to_string(status) + " of " + args[0]).c_str());
            return 0;
        }
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        ++runs;
    }
    return runs > 0 ? totalSeconds * 1000 / runs : 0;
}

void BM_Launch_SpawnBaseline(benchmark::State& state) { timeRuns(state, {"/bin/true"}, 0); }
BENCHMARK(BM_Launch_SpawnBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Launch_ToMain(benchmark::State& state) {
    // A lone "--screenshot" lacks its file name: refused at the top of main with status 2.
    timeRuns(state, {quenvox(), "--screenshot"}, 2);
}
BENCHMARK(BM_Launch_ToMain)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Launch_ToFirstScreen(benchmark::State& state) { timeRuns(state, {quenvox(), "--first-frame"}, 0); }
BENCHMARK(BM_Launch_ToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A data folder as a signed-in user's device has it: the session, the user record and the IM
// store of an earlier launch (made by one launch here). "" when it cannot be made.
const std::string& signedInFolder() {
    static const std::string folder = [] {
        const std::string dir = makeTempFolder(scratchFolder(), "signed-in");
        if (dir.empty()) return std::string();
        const auto fixtures = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir());
        const qvtest::Fixture* user = fixtures ? fixtures->find("/confined/getUserData") : nullptr;
        if (user == nullptr) return std::string();
        const std::string reply = qvtest::expandPlaceholders(
            user->defaultVariant().body,
            {std::string("http://") + kClosedServer, "rtmp://127.0.0.1:1/live", "ticket-of-the-bench"});
        const nlohmann::json record = nlohmann::json::parse(reply).at("data");
        {
            foundation::UserDefaults defaults(dir);
            defaults.setString("kUserIdCacheKey", record.at("userId").get<std::string>());
            defaults.setString("kUserTicketCacheKey", "ticket-of-the-bench");
            defaults.setValue("CurrentLoginUserInfoCacheKey", record);
            if (!defaults.synchronize()) return std::string();
        }
        // The first launch makes the IM store and settles what the launch stores.
        if (runToEnd({quenvox(), "--first-frame"}, dir) != 0) return std::string();
        return dir;
    }();
    return folder;
}

constexpr double kSignedInQuietBudgetMs = 40;
constexpr double kSignedInLoadedBudgetMs = 60;

void BM_Launch_SignedInToFirstScreen(benchmark::State& state) {
    const std::string& folder = signedInFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot make the signed-in data folder");
        return;
    }
    const double meanMs = timeRuns(state, {quenvox(), "--first-frame"}, 0, folder);
    if (meanMs <= 0) return;
    state.counters["budget_quiet"] = meanMs / kSignedInQuietBudgetMs;
    state.counters["budget_loaded"] = meanMs / kSignedInLoadedBudgetMs;
}
BENCHMARK(BM_Launch_SignedInToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Launch_ToScreenshot(benchmark::State& state) {
    const std::string shot = scratchFolder() + "/first-screen.png";
    timeRuns(state, {quenvox(), "--screenshot", shot, "--after", "0"}, 0);
}
BENCHMARK(BM_Launch_ToScreenshot)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
