// scripts/run end to end, with what the build made (no setup, no build): the fixture process
// and the media server start, the app runs against them, and nothing of theirs is left once
// the script ends, on its own or on SIGINT.

#include <dirent.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
// How many times its seconds a demo's wait for a state may take here (the console's
// "console.waitScale"): 10 s become 30 s, well inside kRunWait.
constexpr int kDemoWaitScale = 3;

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

    // The servers' logs, for a failure's message: the run folder goes with the test.
    std::string serverLogs() const {
        std::string logs;
        for (const char* name : {"logs/stream.log", "logs/fixtures.log"}) {
            const auto text = foundation::FileUtil::readFile(runDir.file(name));
            logs += std::string("\n--- ") + name + "\n" + text.value_or("(none)");
        }
        return logs;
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

// The console scripts under scripts/demo, by file name, sorted.
std::vector<std::string> demoScripts() {
    std::vector<std::string> scripts;
    if (DIR* dir = ::opendir(QV_SOURCE_DIR "/scripts/demo")) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) scripts.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// One test per demo script, so that a parallel test run spreads them: each runs to its end
// against the servers, as a person trying the app would run it, every step answering "ok" and
// the app exiting 0, from the state the script names.
class DemoScriptTest : public RunScriptTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DemoScriptTest, RunsToItsEnd) {
    const std::string name = GetParam();
    // Each run folder is fresh: the screenshots the script takes land beside it.
    auto options = run({"--script", QV_SOURCE_DIR "/scripts/demo/" + name});
    options.workingDirectory = outDir.path();
    // A loaded machine (two cores shared by the whole suite) may take longer than a script's
    // waits allow a person; the script should fail on a state that never comes, not on a slow
    // one.
    options.env.emplace_back("QV_CONSOLE_WAITSCALE", std::to_string(kDemoWaitScale));
    ChildProcess script(options);
    ASSERT_TRUE(script.started()) << script.error();
    EXPECT_EQ(script.waitForExit(kRunWait), 0) << script.transcript() << serverLogs();
    EXPECT_TRUE(runningInGroup(script.pid()).empty()) << script.transcript();
    // The script's first-start data folder went with the run; the run folder's own is untouched.
    EXPECT_TRUE(foundation::FileUtil::subpaths(runDir.file("data")).empty()) << script.transcript();
    for (const auto& entry : foundation::FileUtil::subpaths(runDir.path())) {
        EXPECT_NE(entry.rfind("script-data", 0), 0u) << entry << " was left behind";
    }
    if (name == "launch.txt") {
        // The start-up script's last picture: the signed-in main tab bar, the screen's size.
        EXPECT_EQ(pngSize(outDir.file("launch-signed-in.png")), std::make_pair(375u, 667u));
    }
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoScriptTest, ::testing::ValuesIn(demoScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(DemoScriptsTest, EachNamesTheStateItRunsFrom) {
    const auto scripts = demoScripts();
    ASSERT_FALSE(scripts.empty()) << "no demo script under scripts/demo";
    for (const auto& name : scripts) {
        const auto text = foundation::FileUtil::readFile(QV_SOURCE_DIR "/scripts/demo/" + name);
        ASSERT_TRUE(text) << name;
        EXPECT_NE(text->find("\n# state: first start\n"), std::string::npos) << name << " names no state";
    }
}

// The README's order: a demo that signs in, then one that expects a new device, in the same run
// folder and without --fresh; and the first again. Each finds the state it names.
TEST_F(RunScriptTest, DemosRunBackToBackWithoutFreshEachFromItsOwnState) {
    for (const char* name : {"launch.txt", "tabbar.txt", "launch.txt"}) {
        SCOPED_TRACE(name);
        auto options = run({"--script", std::string(QV_SOURCE_DIR "/scripts/demo/") + name});
        options.workingDirectory = outDir.path();
        ChildProcess script(options);
        ASSERT_TRUE(script.started()) << script.error();
        EXPECT_EQ(script.waitForExit(kRunWait), 0) << script.transcript();
    }
}

// A script that names an unknown state is refused before anything starts; "as left" runs on
// the run folder's data, as the interactive run before it left them.
TEST_F(RunScriptTest, AScriptRunsOnTheDataItWasLeftWithWhenItSaysSo) {
    const std::string unknown = outDir.file("unknown.txt");
    ASSERT_TRUE(foundation::FileUtil::writeFile(unknown, "# state: signed in yesterday\nquit\n"));
    ChildProcess refused(run({"--script", unknown}));
    ASSERT_TRUE(refused.started()) << refused.error();
    EXPECT_EQ(refused.waitForExit(kRunWait), 2) << refused.transcript();

    // The guide is passed once, as a new device does; the next run, as left, opens past it.
    const std::string firstRun = outDir.file("first.txt");
    ASSERT_TRUE(foundation::FileUtil::writeFile(
        firstRun, "# state: as left\nwait #page\nswipe left\nswipe left\nswipe left\nwait #directEnterButton\nquit\n"));
    const std::string again = outDir.file("again.txt");
    ASSERT_TRUE(foundation::FileUtil::writeFile(again, "# state: as left\nwait #directEnterButton\nquit\n"));
    for (const auto& file : {firstRun, again}) {
        ChildProcess script(run({"--script", file}));
        ASSERT_TRUE(script.started()) << script.error();
        EXPECT_EQ(script.waitForExit(kRunWait), 0) << script.transcript();
    }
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
