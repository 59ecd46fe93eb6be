/*
 * Tests the logging facade by sending every emitted line to a capture callback that appends to a
 * vector, so each test can check the exact output. SetUp sets the level to Debug, turns logging on
 * and installs the capture. TearDown removes the capture and restores the same level and switch,
 * so a test that changes them cannot affect the next one. The tests cover the line format, the
 * checked formatter, scrubbing of password and ticket values, the switch and level filter skipping
 * message construction, and logging again from inside the capture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Log.h"

namespace foundation {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setLevel(Log::Level::Debug);
        Log::setEnabled(true);
        Log::setCapture([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Log::setCapture(nullptr);
        Log::setLevel(Log::Level::Debug);
        Log::setEnabled(true);
    }

    std::vector<std::string> lines;
};

TEST_F(LogTest, LineCarriesBaseNameLineNumberAndMessage) {
    // `__LINE__ + 1` because the logging call sits on the very next line; putting anything between
    // them breaks the expected text.
    const int line = __LINE__ + 1;
    QV_LOG("hello 世界");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[LogTest.cpp:" + std::to_string(line) + "行] hello 世界\n");

    EXPECT_EQ(Log::formatLine("/a/b/Thing.mm", 7, "x"), "[Thing.mm:7行] x\n");
    EXPECT_EQ(Log::formatLine("Plain.cpp", 1, ""), "[Plain.cpp:1行] \n");
    // A path that ends in a separator has no base name left, so the result is empty.
    EXPECT_EQ(Log::baseName("dir/sub/"), "");
}

TEST_F(LogTest, FormattedLinesUseTheCheckedFormatter) {
    const std::string name = "小明";
    QV_LOGF("%@ sent %d gifts worth %.2f", name, 3, 9.5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("] 小明 sent 3 gifts worth 9.50\n"), std::string::npos);
}

TEST_F(LogTest, SecretsAreScrubbedFromEveryMessage) {
    QV_LOG(std::string(R"(request body {"name":"138","password":"hunter2","ticket":"T-1"})"));
    QV_LOGF("url %@", std::string("https://h/api?uid=1&ticket=T-2"));
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("T-1"), std::string::npos) << line;
        EXPECT_EQ(line.find("T-2"), std::string::npos) << line;
    }
    EXPECT_NE(lines[0].find(R"("name":"138")"), std::string::npos);
}

TEST_F(LogTest, SwitchDropsLinesWithoutBuildingThem) {
    int built = 0;
    auto message = [&built] {
        ++built;
        return std::string("expensive");
    };

    // With logging off, `QV_LOG` must not evaluate its argument at all, which the built counter
    // staying 0 proves.
    Log::setEnabled(false);
    QV_LOG(message());
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(lines.empty());

    Log::setEnabled(true);
    Log::setLevel(Log::Level::Warning);
    // Debug-level `QV_LOG` is below Warning, so the message is not built, while the Error write
    // after it passes the filter.
    QV_LOG(message());
    EXPECT_EQ(built, 0);
    Log::write(__FILE__, __LINE__, "an error", Log::Level::Error);
    EXPECT_EQ(lines.size(), 1u);

    // Off drops even Error lines.
    Log::setLevel(Log::Level::Off);
    Log::write(__FILE__, __LINE__, "an error", Log::Level::Error);
    EXPECT_EQ(lines.size(), 1u);

    Log::setLevel(Log::Level::Debug);
    QV_LOG(message());
    EXPECT_EQ(built, 1);
    EXPECT_EQ(lines.size(), 2u);
}

// The capture logs once more from inside itself; the nested flag stops endless recursion, and two
// captured lines show the inner call went through instead of blocking.
TEST_F(LogTest, CaptureMayLogAgainWithoutDeadlock) {
    bool nested = false;
    Log::setCapture([&](const std::string& line) {
        lines.push_back(line);
        if (!nested) {
            nested = true;
            QV_LOG("from inside the capture");
        }
    });
    QV_LOG("outer");
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace foundation
