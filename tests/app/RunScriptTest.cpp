// scripts/run end to end, with what the build made (no setup, no build): the fixture process
// and the media server start, the app runs against them, and nothing of theirs is left once
// the script ends, on its own or on SIGINT.

#include <dirent.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/ChildProcess.h"
#include "foundation/FileUtil.h"
#include "support/TempDir.h"

namespace {

// Real seconds; only guards against hangs. Starting the media server and its pushes is the
// slow part on a loaded machine.
constexpr double kRunWait = 240.0;
constexpr double kStopWait = 60.0;

// The processes of a process group that are still running (zombies waiting to be reaped count
// as gone).
std::vector<pid_t> runningInGroup(pid_t group) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return found;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto stat = foundation::FileUtil::readFile("/proc/" + name + "/stat");
        if (!stat) continue;
        // "pid (comm) state ppid pgrp ...": the name may hold anything, so read after its ')'.
        const auto close = stat->rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        long pgrp = 0;
        if (std::sscanf(stat->c_str() + close + 1, " %c %ld %ld", &state, &parent, &pgrp) != 3) continue;
        if (pgrp == group && state != 'Z' && state != 'X') found.push_back(std::stoi(name));
    }
    ::closedir(proc);
    return found;
}

// The width and height of a PNG file; nullopt when it is not one.
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const std::string& path) {
    const auto bytes = foundation::FileUtil::readFile(path);
    if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes->compare(12, 4, "IHDR") != 0) {
        return std::nullopt;
    }
    const auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>((*bytes)[at + i]);
        return value;
    };
    return std::make_pair(word(16), word(20));
}

class RunScriptTest : public ::testing::Test {
protected:
    ChildProcess::Options run(std::vector<std::string> appArgs) {
        ChildProcess::Options options;
        options.args = {QV_SOURCE_DIR "/scripts/run"};
        options.args.insert(options.args.end(), appArgs.begin(), appArgs.end());
        options.env = {{"QV_RUN_NO_BUILD", "1"}, {"BUILD_DIR", QV_BUILD_DIR}, {"QV_RUN_DIR", runDir.path()}};
        return options;
    }

    // The PID the script announced for a server ("run: fixture server ... (pid N)").
    static std::optional<pid_t> announcedPid(ChildProcess& script, const std::string& what) {
        const auto line = script.waitForLine(
            ChildProcess::Stream::Err, [&](const std::string& l) { return l.rfind("run: " + what, 0) == 0; },
            kRunWait);
        std::smatch match;
        if (!line || !std::regex_search(*line, match, std::regex(R"(\(pid (\d+))"))) return std::nullopt;
        return std::stoi(match[1]);
    }

    qvtest::TempDir runDir{"quenvox-run"};
    qvtest::TempDir outDir{"quenvox-run-out"};
};

TEST_F(RunScriptTest, RunsTheAppAgainstTheServersAndEndsThemWithIt) {
    const std::string png = outDir.file("window.png");
    ChildProcess script(run({"--screenshot", png}));
    ASSERT_TRUE(script.started()) << script.error();
    EXPECT_EQ(script.waitForExit(kRunWait), 0) << script.transcript();

    EXPECT_EQ(pngSize(png), std::make_pair(375u, 667u)) << script.transcript();
    EXPECT_TRUE(announcedPid(script, "media server")) << script.transcript();
    EXPECT_TRUE(announcedPid(script, "fixture server")) << script.transcript();
    EXPECT_TRUE(runningInGroup(script.pid()).empty()) << script.transcript();
    // The app was pointed at the run folder, and the servers wrote their logs there.
    EXPECT_TRUE(foundation::FileUtil::isDirectory(runDir.file("data")));
    EXPECT_TRUE(foundation::FileUtil::isDirectory(runDir.file("fixtures-state")));
    EXPECT_TRUE(foundation::FileUtil::isRegularFile(runDir.file("logs/fixtures.log")));
}

// Every console script under scripts/demo runs to its end against the servers, as a person
// trying the app would run it: each step answers "ok" and the app exits 0.
TEST_F(RunScriptTest, EveryDemoScriptRunsToItsEnd) {
    std::vector<std::string> scripts;
    if (DIR* dir = ::opendir(QV_SOURCE_DIR "/scripts/demo")) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) scripts.push_back(name);
        }
        ::closedir(dir);
    }
    ASSERT_FALSE(scripts.empty()) << "no demo script under scripts/demo";
    for (const auto& name : scripts) {
        SCOPED_TRACE(name);
        // Each script starts from a fresh run folder: the screenshots it takes land beside it.
        qvtest::TempDir fresh{"quenvox-demo"};
        auto options = run({"--fresh", "--script", QV_SOURCE_DIR "/scripts/demo/" + name});
        options.env[2] = {"QV_RUN_DIR", fresh.path()};
        options.workingDirectory = outDir.path();
        ChildProcess script(options);
        ASSERT_TRUE(script.started()) << script.error();
        EXPECT_EQ(script.waitForExit(kRunWait), 0) << script.transcript();
        EXPECT_TRUE(runningInGroup(script.pid()).empty()) << script.transcript();
    }
    // The start-up script's last picture: the signed-in main tab bar, the screen's size.
    EXPECT_EQ(pngSize(outDir.file("launch-signed-in.png")), std::make_pair(375u, 667u));
}

TEST_F(RunScriptTest, SigintOfTheScriptLeavesNoFixtureOrMediaProcess) {
    auto options = run({});
    options.inputPipe = true;  // the app runs until its input ends: it is still running below
    ChildProcess script(options);
    ASSERT_TRUE(script.started()) << script.error();
    const auto media = announcedPid(script, "media server");
    const auto fixtures = announcedPid(script, "fixture server");
    ASSERT_TRUE(media && fixtures) << script.transcript();
    ASSERT_TRUE(script.waitForLine(
        ChildProcess::Stream::Err, [](const std::string& l) { return l.rfind("run: quenvox started", 0) == 0; },
        kRunWait))
        << script.transcript();
    EXPECT_EQ(::kill(*media, 0), 0);
    EXPECT_EQ(::kill(*fixtures, 0), 0);

    ASSERT_TRUE(script.signal(SIGINT));
    EXPECT_EQ(script.waitForExit(kStopWait), 130) << script.transcript();
    // Servers, their media server child and the app: nothing of the script's group is left.
    EXPECT_EQ(runningInGroup(script.pid()), std::vector<pid_t>{}) << script.transcript();
}

}  // namespace
