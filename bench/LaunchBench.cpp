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
//
// The executable is the one this build made; QV_BENCH_QUENVOX names another (an older build, to
// compare). The data folder points at a fresh temporary folder, so the runs read and write
// nothing of the user's. Compare them in one run: the first-screen time minus the to-main time is the
// application's own start-up work, the to-main time minus the baseline is the libraries'.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

#ifndef QV_QUENVOX_EXE
#define QV_QUENVOX_EXE "quenvox"
#endif

std::string quenvox() {
    const char* other = std::getenv("QV_BENCH_QUENVOX");
    return other != nullptr && *other != '\0' ? other : QV_QUENVOX_EXE;
}

// Made on first use, removed when the benchmark program ends.
std::string scratchFolder() {
    struct Folder {
        std::string path;
        bool made = false;
        Folder() {
            path = (std::filesystem::temp_directory_path() / "quenvox-launch-XXXXXX").string();
            made = ::mkdtemp(path.data()) != nullptr;
            if (!made) path = std::filesystem::temp_directory_path().string();
        }
        ~Folder() {
            std::error_code ignored;
            if (made) std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Runs `args` (args[0] is the program) with stdin, stdout and stderr on /dev/null and the data
// folder in the scratch folder; returns the exit status, or -1 when it could not start.
int runToEnd(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> env = {"QV_DATA_DIR=" + scratchFolder() + "/data"};
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string(*e).rfind("QV_DATA_DIR=", 0) != 0) env.emplace_back(*e);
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
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& args, int expectedStatus) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = runToEnd(args);
        const auto end = std::chrono::steady_clock::now();
        if (status != expectedStatus) {
            state.SkipWithError(("unexpected exit status " + std::to_string(status) + " of " + args[0]).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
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

void BM_Launch_ToScreenshot(benchmark::State& state) {
    const std::string shot = scratchFolder() + "/first-screen.png";
    timeRuns(state, {quenvox(), "--screenshot", shot, "--after", "0"}, 0);
}
BENCHMARK(BM_Launch_ToScreenshot)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
