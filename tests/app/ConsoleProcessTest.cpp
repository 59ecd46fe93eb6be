// The quenvox executable's console as a person at a terminal meets it: a stop signal ends the
// app whatever command runs, typing a long text among them.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/ChildProcess.h"
#include "foundation/FileUtil.h"
#include "support/TempDir.h"

namespace {

// Real seconds; only guards against hangs.
constexpr double kAppStartWait = 60.0;
constexpr double kSignalWait = 20.0;

}  // namespace

TEST(ConsoleProcessTest, ASigtermWhileALongTextIsTypedEndsTheApp) {
    qvtest::TempDir dir{"quenvox-console"};
    // Past the first-run guide to the phone sign-in, whose password field takes any text.
    const std::string script = dir.write("to-sign-in.txt",
                                         "wait #page\nswipe left\nswipe left\nswipe left\nwait #directEnterButton\n"
                                         "tap \"手机号登录\"\nwait #PSDTextField\n");
    ChildProcess::Options options;
    options.args = {QV_BUILD_DIR "/quenvox", "--script", script};
    options.env = {{"QV_DATA_DIR", dir.file("data")}};
    options.inputPipe = true;
    ChildProcess app(options);
    ASSERT_TRUE(app.started()) << app.error();
    int answered = 0;
    ASSERT_TRUE(app.waitForLine(
        ChildProcess::Stream::Out, [&](const std::string& line) { return line == "ok" && ++answered == 7; },
        kAppStartWait))
        << app.transcript();

    // Four million characters, then the stop: the app ends without typing them all, and without
    // waiting for the typing to end.
    ASSERT_TRUE(app.writeInput("type #PSDTextField " + std::string(4 << 20, 'a') + "\n"));
    ASSERT_TRUE(app.signal(SIGTERM));
    const auto status = app.waitForExit(kSignalWait);
    ASSERT_TRUE(status) << "still running " << kSignalWait << " s after SIGTERM\n" << app.transcript();
    EXPECT_TRUE(*status == 0 || *status == 128 + SIGTERM) << *status;
}

TEST(ConsoleProcessTest, ALineOverSixteenMegabytesIsAnsweredAndTheNextLineRuns) {
    qvtest::TempDir dir{"quenvox-console"};
    ChildProcess::Options options;
    options.args = {QV_BUILD_DIR "/quenvox"};
    options.env = {{"QV_DATA_DIR", dir.file("data")}};
    options.inputPipe = true;
    ChildProcess app(options);
    ASSERT_TRUE(app.started()) << app.error();
    // One byte past the cap, then a line that runs.
    ASSERT_TRUE(app.writeInput("tap " + std::string((16u << 20) - 3, 'a') + "\nwait 0\nquit\n"));
    const auto status = app.waitForExit(kAppStartWait);
    ASSERT_TRUE(status) << app.transcript();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(app.lines(ChildProcess::Stream::Out),
              (std::vector<std::string>{"error: the line is longer than 16 MB (skipped; the next line is read)", "ok", "ok"}))
        << app.transcript().substr(0, 2000);
}
