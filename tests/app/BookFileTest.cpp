// The state files of the fixture server: one that cannot be read is set aside, never saved over,
// and the server's log says so, as it says of a save that fails.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ServedFixtures.h"
#include "fixtures/BookFile.h"
#include "foundation/FileUtil.h"
#include "foundation/Json.h"
#include "support/TempDir.h"

namespace {

using fixtures::BookFile;
using foundation::Json;

// A book file whose log lines go to `lines`.
BookFile bookFileLoggingTo(const std::string& path, std::vector<std::string>& lines) {
    return BookFile(path, [&lines](const std::string& line) { lines.push_back(line); });
}

unsigned permissionsOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(BookFileTest, AFileThatCannotBeReadIsSetAsideAndTheNextSaveLeavesIt) {
    struct Case {
        const char* what;
        std::optional<std::string> content;  // none: a folder stands at the path
    };
    const std::vector<Case> cases = {
        {"cut short", std::string(R"({"rooms": [{"host": "10001")")},
        {"a list", std::string("[1, 2]")},
        {"empty", std::string()},
        {"a folder", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::TempDir dir("quenvox-book-file");
        const std::string path = dir.file("rooms.json");
        if (c.content) {
            dir.write("rooms.json", *c.content);
            ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        } else {
            ASSERT_TRUE(foundation::FileUtil::createDirectories(path, 0700));
        }
        std::vector<std::string> log;
        BookFile file = bookFileLoggingTo(path, log);
        EXPECT_EQ(file.load(), Json::object());

        const std::string aside = path + ".unreadable";
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("state file " + path + ": "), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("set aside as " + aside), std::string::npos) << log[0];
        if (c.content) {
            EXPECT_EQ(foundation::FileUtil::readFile(aside), c.content);
            EXPECT_EQ(permissionsOf(aside), 0600u);
        } else {
            EXPECT_TRUE(foundation::FileUtil::isDirectory(aside));
        }

        // The book goes on from empty, and what the file held stays beside it.
        EXPECT_TRUE(file.save({{"rooms", Json::array()}}));
        EXPECT_EQ(file.load(), Json({{"rooms", Json::array()}}));
        if (c.content) {
            EXPECT_EQ(foundation::FileUtil::readFile(aside), c.content);
        }
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST(BookFileTest, AnEarlierFileSetAsideIsKeptAndAMissingFileIsNoFault) {
    qvtest::TempDir dir("quenvox-book-file");
    const std::string path = dir.file("wallet.json");
    std::vector<std::string> log;
    BookFile file = bookFileLoggingTo(path, log);
    EXPECT_EQ(file.load(), Json::object());
    EXPECT_TRUE(log.empty()) << "a state folder starts without the file";

    dir.write("wallet.json", "first damage");
    file.load();
    dir.write("wallet.json", "second damage");
    file.load();
    EXPECT_EQ(foundation::FileUtil::readFile(path + ".unreadable"), "first damage");
    EXPECT_EQ(foundation::FileUtil::readFile(path + ".unreadable-2"), "second damage");
    EXPECT_EQ(log.size(), 2u);
}

TEST(BookFileTest, ASaveThatFailsIsSaid) {
    qvtest::TempDir dir("quenvox-book-file");
    const std::string path = dir.file("gone/follows.json");
    std::vector<std::string> log;
    const BookFile file = bookFileLoggingTo(path, log);
    EXPECT_FALSE(file.save({{"follows", Json::object()}}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "state file " + path + ": cannot be written; the change is kept in memory only");
}

// The server's books and its session tickets read their files so: a damaged one is said in the
// server's log and set aside, and the server answers from the shipped replies.
class BookFileServedTest : public qvtest::ServedFixturesTest {};

TEST_F(BookFileServedTest, TheServerSaysWhichStateFileItSetAsideAndGoesOn) {
    ASSERT_EQ(data("/confined/startLiveShow", {{"ticketPrice", 8}, {"minRewardAmt", 20}}).value("roomId", ""), "30100");
    for (const char* name : {"rooms.json", "tickets.json"}) {
        ASSERT_TRUE(foundation::FileUtil::writeFileAtomic(stateDir() + "/" + name, "{damaged", 0600));
    }
    restart();
    for (const char* name : {"rooms.json", "tickets.json"}) {
        SCOPED_TRACE(name);
        const std::string path = stateDir() + "/" + name;
        EXPECT_EQ(logLinesWith("state file " + path + ": holds no JSON object; set aside as " + path + ".unreadable").size(), 1u);
        EXPECT_EQ(foundation::FileUtil::readFile(path + ".unreadable"), "{damaged");
    }
    // The tickets are gone with their file: the session ended, as the server's answer says.
    EXPECT_EQ(call("/confined/getRoomSet", {{"roomId", "30100"}}).value("code", 0), 401);
}

}  // namespace
