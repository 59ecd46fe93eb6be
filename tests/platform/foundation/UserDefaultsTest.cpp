/*
 * Tests UserDefaults, a store of JSON values kept in defaults.json inside the folder given to its
 * constructor. Setters change memory at once; a write of the whole map is scheduled on the main
 * RunLoop for kWriteDelay later and then run on GlobalQueue, while synchronize() writes any
 * pending change at once and reports success. Writes replace the file by rename, with owner-only
 * modes, and happen only when the content changed. Opening removes stale temporaries, tightens
 * modes and moves unreadable or non-regular files aside as defaults.json.unreadable. Later tests
 * drive the loop and queue by hand, and a forked child killed mid-write checks that the old file
 * survives.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "foundation/FileUtil.h"
#include "foundation/GlobalQueue.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "foundation/VirtualClock.h"
#include "support/MainLoopFixture.h"
#include "support/TempDir.h"

using foundation::FileUtil;
using foundation::GlobalQueue;
using foundation::UserDefaults;
using Json = nlohmann::json;

namespace {

// Lists a directory's names without "." and ".."; a directory that cannot be opened gives an empty
// list.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Keeps the permission bits, including setuid, setgid and sticky, and drops the file-type
    // bits, so results compare directly with 0600 or 0700.
    return st.st_mode & 07777;
}

// Sets the process umask for the scope's lifetime and restores the previous one on destruction,
// since the umask is process-wide and would otherwise carry into later tests.
class DefaultsUmaskScope {
public:
    explicit DefaultsUmaskScope(mode_t mask) : saved_(::umask(mask)) {}
    ~DefaultsUmaskScope() { ::umask(saved_); }

private:
    mode_t saved_;
};

}  // namespace

TEST(UserDefaultsTest, ValuesSurviveARestart) {
    qvtest::TempDir tmp;
    const std::string dir = tmp.file("data");  // missing: created on first write
    const Json nested = {{"name", "名字"},
                         {"list", {1, 2.5, "x", true, Json::object()}},
                         {"inner", {{"deep", {{"n", -3}}}}}};
    {
        // The reopened store below sees every value, so leaving this block has to get the pending
        // changes to disk.
        UserDefaults store(dir);
        store.setString("text", "héllo 直播");
        store.setString("empty", "");
        store.setBool("flag", true);
        // int64 max and 0.1 must survive the JSON text exactly.
        store.setInteger("big", std::numeric_limits<std::int64_t>::max());
        store.setInteger("negative", -42);
        store.setDouble("ratio", 0.1);
        store.setValue("dict", nested);
        store.setValue("array", Json::array({"a", 1}));
    }

    UserDefaults reopened(dir);
    EXPECT_EQ(reopened.string("text"), "héllo 直播");
    EXPECT_EQ(reopened.string("empty"), "");  // stored empty text is not absent
    EXPECT_EQ(reopened.boolean("flag"), true);
    EXPECT_EQ(reopened.integer("big"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(reopened.integer("negative"), -42);
    EXPECT_EQ(reopened.doubleValue("ratio"), 0.1);
    EXPECT_EQ(reopened.object("dict"), nested);
    EXPECT_EQ(reopened.object("array"), Json::array({"a", 1}));
    EXPECT_EQ(reopened.object("missing"), std::nullopt);
    EXPECT_EQ(reopened.string("missing"), std::nullopt);
    // Eight keys were set; lookups of missing keys add none.
    EXPECT_EQ(reopened.keys().size(), 8u);
}

TEST(UserDefaultsTest, StandardStoreReopensOverTheSameFolder) {
    qvtest::TempDir tmp;
    // resetStandard points the one shared store at a folder and reloads it, keeping the same
    // object, so references taken earlier see whichever folder was set last.
    UserDefaults::resetStandard(tmp.path());
    UserDefaults& standard = UserDefaults::standard();
    standard.setString("kUserTicketCacheKey", "ticket-1");
    EXPECT_EQ(standard.directory(), tmp.path());

    qvtest::TempDir other;
    UserDefaults::resetStandard(other.path());  // a different install: nothing there
    EXPECT_EQ(standard.string("kUserTicketCacheKey"), std::nullopt);

    UserDefaults::resetStandard(tmp.path());          // restart over the first folder
    EXPECT_EQ(&UserDefaults::standard(), &standard);  // references stay valid
    EXPECT_EQ(standard.string("kUserTicketCacheKey"), "ticket-1");
}

TEST(UserDefaultsTest, NullAndRemoveDeleteTheKeyOnDisk) {
    qvtest::TempDir tmp;
    {
        UserDefaults store(tmp.path());
        store.setString("a", "1");
        store.setString("b", "2");
        store.setString("c", "3");
        store.setValue("a", Json());  // null removes
        store.removeObject("b");
        store.removeObject("never-set");
        store.setDouble("d", std::numeric_limits<double>::quiet_NaN());  // not storable
        EXPECT_FALSE(store.contains("a"));
    }
    UserDefaults reopened(tmp.path());
    EXPECT_EQ(reopened.keys(), std::vector<std::string>{"c"});
    // The file holds compact JSON: a and b were removed, "never-set" changed nothing and the NaN
    // was never written.
    EXPECT_EQ(*FileUtil::readFile(reopened.filePath()), R"({"c":"3"})");
}

TEST(UserDefaultsTest, EveryWriteReplacesTheFileWholeAndLeavesNoTemporary) {
    qvtest::TempDir tmp;
    UserDefaults store(tmp.path());
    store.setString("key", std::string(100000, 'a'));
    ASSERT_TRUE(store.synchronize());
    const std::string path = store.filePath();

    // A reader that opened the old file keeps the old content in full: the file is replaced by
    // a rename, never rewritten in place.
    std::ifstream oldReader(path, std::ios::binary);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    store.setString("key", "short");
    ASSERT_TRUE(store.synchronize());
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // A new inode shows the path names another file; the old reader still gets all 100000
    // characters below.
    EXPECT_NE(before.st_ino, after.st_ino);
    const std::string oldContent((std::istreambuf_iterator<char>(oldReader)),
                                 std::istreambuf_iterator<char>());
    EXPECT_EQ(Json::parse(oldContent)["key"].get<std::string>().size(), 100000u);

    for (int i = 0; i < 20; ++i) {
        store.setInteger("counter", i);
        ASSERT_TRUE(store.synchronize());
    }
    // After the writes above only the final file remains, with no temporary beside it.
    EXPECT_EQ(entriesOf(tmp.path()), std::vector<std::string>{"defaults.json"});
    EXPECT_EQ(Json::parse(*FileUtil::readFile(path)), (Json{{"key", "short"}, {"counter", 19}}));
    // With nothing pending, synchronize() still reports success.
    EXPECT_TRUE(store.synchronize());
}

TEST(UserDefaultsTest, FileIsOwnerOnlyEvenUnderAPermissiveUmask) {
    // With umask 0 the umask strips no bits, so the 0600 and 0700 below come from the store
    // itself, the intermediate folder a included.
    DefaultsUmaskScope permissive(0);
    qvtest::TempDir tmp;
    const std::string dir = tmp.file("a/b");
    UserDefaults store(dir);
    store.setString("kUserTicketCacheKey", "secret-ticket");
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(modeOf(store.filePath()), 0600u);
    EXPECT_EQ(modeOf(dir), 0700u);
    EXPECT_EQ(modeOf(tmp.file("a")), 0700u);
    store.setString("other", "x");  // later writes keep it
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(modeOf(store.filePath()), 0600u);

    // A readable file left by someone else is tightened when the store opens it.
    qvtest::TempDir loose;
    const std::string file = loose.write("defaults.json", R"({"k":"v"})");
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    // Opening the store changes the 0644 file to 0600 and still reads its value.
    UserDefaults reopened(loose.path());
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(reopened.string("k"), "v");
}

TEST(UserDefaultsTest, CorruptFileLoadsEmptyIsMovedAsideAndIsReplacedOnWrite) {
    // A truncated object, a top-level array, an empty file, a JSON string, invalid UTF-8, null,
    // and 100000 nested brackets: none is a readable object, and each must load as an empty store.
    const std::vector<std::string> contents = {"{\"a\": 1,",
                                               "[1, 2]",
                                               "",
                                               "\"text\"",
                                               "\xff\xfe",
                                               "null",
                                               "{\"a\":" + std::string(100'000, '[')};
    for (const auto& content : contents) {
        SCOPED_TRACE(content.substr(0, 20));
        qvtest::TempDir tmp;
        tmp.write("defaults.json", content);
        UserDefaults store(tmp.path());
        EXPECT_TRUE(store.keys().empty());
        // The unreadable bytes are kept aside, not lost.
        EXPECT_EQ(FileUtil::readFile(tmp.file("defaults.json.unreadable")), content);
        store.setBool("ok", true);
        ASSERT_TRUE(store.synchronize());
        UserDefaults reopened(tmp.path());
        EXPECT_EQ(reopened.boolean("ok"), true);
    }
}

TEST(UserDefaultsTest, ANonRegularFileAtThePathIsNeverReadAndIsMovedAside) {
    qvtest::TempDir pipeDir;
    // A named pipe, a folder and a symbolic link each sit where defaults.json should be.
    ASSERT_EQ(::mkfifo(pipeDir.file("defaults.json").c_str(), 0600), 0);
    qvtest::TempDir folderDir;
    ASSERT_EQ(::mkdir(folderDir.file("defaults.json").c_str(), 0700), 0);
    // A link is not followed, not even to a readable file: what it leads to stays as it is.
    qvtest::TempDir linkDir;
    const std::string elsewhere = linkDir.write("elsewhere.json", R"({"k":"elsewhere"})");
    ASSERT_EQ(::symlink(elsewhere.c_str(), linkDir.file("defaults.json").c_str()), 0);
    // Each one gives an empty store, is moved aside, and is then replaced by a regular file on the
    // next write.
    for (const auto* tmp : {&pipeDir, &folderDir, &linkDir}) {
        // Opening a store over a named pipe with no writer would block forever if it read it.
        UserDefaults store(tmp->path());
        EXPECT_TRUE(store.keys().empty());
        EXPECT_TRUE(FileUtil::exists(tmp->file("defaults.json.unreadable")));
        store.setString("k", "v");
        EXPECT_TRUE(store.synchronize());
        EXPECT_EQ(UserDefaults(tmp->path()).string("k"), "v");
    }
    // The moved-aside pipe still gives nullopt from readFile, and the link's target keeps its
    // content, so only the link itself was moved.
    EXPECT_EQ(FileUtil::readFile(pipeDir.file("defaults.json.unreadable")), std::nullopt);
    EXPECT_EQ(FileUtil::readFile(elsewhere), R"({"k":"elsewhere"})");
}

TEST(UserDefaultsTest, TemporaryFilesOfAnInterruptedWriteAreRemovedAtOpening) {
    qvtest::TempDir tmp;
    tmp.write("defaults.json", R"({"k":"v"})");
    // Only temporaries named after defaults.json are removed; a temporary of another file stays.
    tmp.write(".defaults.json.tmp-a1B2c3", R"({"k":"half)");
    tmp.write(".other.json.tmp-a1B2c3", "not ours");
    UserDefaults store(tmp.path());
    EXPECT_EQ(store.string("k"), "v");
    auto names = entriesOf(tmp.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".other.json.tmp-a1B2c3", "defaults.json"}));
}

TEST(UserDefaultsTest, GettersConvertCompatibleValuesOnly) {
    qvtest::TempDir tmp;
    UserDefaults store(tmp.path());
    struct Case {
        Json stored;
        std::optional<std::string> text;
        std::optional<bool> flag;
        std::optional<std::int64_t> integer;
        std::optional<double> number;
    };
    // Text comes from strings and numbers but not from booleans; a boolean from nonzero numbers,
    // "1", "true" or "no"; an integer from integral text such as "+8" but not "12abc" or "2.5",
    // with -2.75 truncated to -2 and 1e300 and uint64 max clamped to int64 max. object() gives
    // back the stored JSON unchanged.
    const std::vector<Case> cases = {
        {"abc", "abc", std::nullopt, std::nullopt, std::nullopt},
        {"42", "42", std::nullopt, 42, 42.0},
        {"1", "1", true, 1, 1.0},
        {"true", "true", true, std::nullopt, std::nullopt},
        {"no", "no", false, std::nullopt, std::nullopt},
        {"2.5", "2.5", std::nullopt, std::nullopt, 2.5},
        {"+8", "+8", std::nullopt, 8, 8.0},
        {"+-8", "+-8", std::nullopt, std::nullopt, std::nullopt},
        {"12abc", "12abc", std::nullopt, std::nullopt, std::nullopt},
        {7, "7", true, 7, 7.0},
        {0, "0", false, 0, 0.0},
        {-2.75, "-2.75", true, -2, -2.75},
        {1e300, "1e+300", true, std::numeric_limits<std::int64_t>::max(), 1e300},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615", true,
         std::numeric_limits<std::int64_t>::max(), 18446744073709551615.0},
        {true, std::nullopt, true, 1, 1.0},
        {false, std::nullopt, false, 0, 0.0},
        {Json::array({1}), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {Json{{"k", 1}}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& tc : cases) {
        // The same key is overwritten each round, so no earlier case leaks into the next.
        store.setValue("k", tc.stored);
        SCOPED_TRACE(tc.stored.dump());
        EXPECT_EQ(store.string("k"), tc.text);
        EXPECT_EQ(store.boolean("k"), tc.flag);
        EXPECT_EQ(store.integer("k"), tc.integer);
        EXPECT_EQ(store.doubleValue("k"), tc.number);
        EXPECT_EQ(store.object("k"), tc.stored);
    }
}

TEST(UserDefaultsTest, InvalidUtf8TextIsStoredWithoutThrowing) {
    qvtest::TempDir tmp;
    UserDefaults store(tmp.path());
    // nlohmann::json's default dump throws on invalid UTF-8, so storing these bytes must not go
    // through that path.
    EXPECT_NO_THROW(store.setString("bad", std::string("ab\xff", 3)));
    EXPECT_TRUE(store.synchronize());
    UserDefaults reopened(tmp.path());
    EXPECT_EQ(reopened.string("bad"), "ab\xEF\xBF\xBD");  // replaced by U+FFFD
}

TEST(UserDefaultsTest, FailedWriteKeepsValueInMemoryAndReportsOnSynchronize) {
    qvtest::TempDir tmp;
    const std::string blocker = tmp.write("not-a-dir", "x");  // a file where the folder should be
    // Making blocker/data fails because blocker is a regular file, so writes fail until it is
    // removed.
    UserDefaults store(blocker + "/data");
    store.setString("k", "v");
    EXPECT_EQ(store.string("k"), "v");
    // The change stays pending after the failure, so the synchronize() below retries it.
    EXPECT_FALSE(store.synchronize());

    ASSERT_TRUE(FileUtil::removeItem(blocker));
    EXPECT_TRUE(store.synchronize());  // retried once the folder can be created
    UserDefaults reopened(blocker + "/data");
    EXPECT_EQ(reopened.string("k"), "v");
}

namespace {

// --- writes: later, off the main loop, only for changes, whole ---

class UserDefaultsWritesTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        GlobalQueue::setDeterministic(true);  // the queue's jobs run when the test says
    }
    // Runs any write still queued before deterministic mode ends and the base fixture tears the
    // loop down.
    void TearDown() override {
        GlobalQueue::drain();
        GlobalQueue::setDeterministic(false);
        MainLoopTest::TearDown();
    }

    // What the file holds now (nullopt: no file).
    static std::optional<Json> onDisk(const UserDefaults& store) {
        // No file gives nullopt; a present file is parsed, and a parse failure throws.
        const auto text = FileUtil::readFile(store.filePath());
        if (!text) return std::nullopt;
        return Json::parse(*text);
    }
    // Every real write replaces the file by rename and so changes the inode; an unchanged inode
    // means nothing was written.
    static ino_t inodeOf(const UserDefaults& store) {
        struct stat st {};
        EXPECT_EQ(::stat(store.filePath().c_str(), &st), 0);
        return st.st_ino;
    }

    qvtest::TempDir tmp;
};

TEST_F(UserDefaultsWritesTest, AValueIsReadableAtOnceAndABurstIsWrittenOnceAfterTheDelay) {
    UserDefaults store(tmp.path());
    store.setString("ticket", "t-1");
    EXPECT_EQ(store.string("ticket"), "t-1");
    for (int i = 0; i < 10; ++i) store.setInteger("n", i);
    EXPECT_EQ(store.integer("n"), 9);
    EXPECT_EQ(onDisk(store), std::nullopt) << "written on the caller's turn";

    // At 0.9 of the delay nothing is queued yet; at 1.1 the loop has handed one job for all eleven
    // sets to the queue, and it runs only on drain().
    advance(UserDefaults::kWriteDelay * 0.9);
    GlobalQueue::drain();
    EXPECT_EQ(onDisk(store), std::nullopt) << "written before the delay";
    advance(UserDefaults::kWriteDelay * 0.2);
    EXPECT_EQ(onDisk(store), std::nullopt) << "written on the main loop";
    EXPECT_EQ(GlobalQueue::pending(), 1u);  // one write for the whole burst
    GlobalQueue::drain();
    EXPECT_EQ(onDisk(store), (Json{{"ticket", "t-1"}, {"n", 9}}));
    EXPECT_EQ(modeOf(store.filePath()), 0600u);

    // Nothing is written again without a change; synchronize() writes a change at once, and the
    // write scheduled for it then has nothing left to do.
    const ino_t written = inodeOf(store);
    // Ten delays with no change pass without a write.
    advance(UserDefaults::kWriteDelay * 10);
    GlobalQueue::drain();
    EXPECT_EQ(inodeOf(store), written);
    store.setBool("flag", true);
    // The write scheduled for flag finds nothing pending afterwards, so the inode checked below
    // stays the same.
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(onDisk(store), (Json{{"ticket", "t-1"}, {"n", 9}, {"flag", true}}));
    const ino_t synchronized = inodeOf(store);
    EXPECT_NE(synchronized, written);
    advance(UserDefaults::kWriteDelay);
    GlobalQueue::drain();
    EXPECT_EQ(inodeOf(store), synchronized);
}

TEST_F(UserDefaultsWritesTest, ASetThatChangesNothingWritesNothing) {
    const Json record = {{"name", "名字"}, {"level", 5}, {"tags", {1, "a", Json::object()}}};
    {
        UserDefaults first(tmp.path());
        first.setString("text", "v");
        first.setInteger("count", 3);
        first.setDouble("ratio", 0.5);
        first.setBool("flag", true);
        first.setValue("record", record);
    }
    // Reopened, as at the next launch: the numbers come back from the file unsigned.
    UserDefaults store(tmp.path());
    const ino_t before = inodeOf(store);
    // A setter that scheduled a write would raise the loop's scheduled count, so an equal count
    // means none was scheduled.
    const std::size_t scheduled = loop().scheduledCount();
    store.setString("text", "v");
    store.setInteger("count", 3);
    store.setDouble("ratio", 0.5);
    store.setBool("flag", true);
    // The same record with its keys in another order counts as unchanged: values are compared as
    // JSON, not as text.
    store.setValue("record", Json::parse(R"({"tags":[1,"a",{}],"level":5,"name":"名字"})"));
    store.removeObject("never-there");
    // Infinity is not storable, so setting it on an absent key changes nothing, like removing an
    // absent key.
    store.setDouble("never-there", std::numeric_limits<double>::infinity());
    EXPECT_EQ(loop().scheduledCount(), scheduled) << "a write was scheduled";
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(inodeOf(store), before);

    // A change of kind is a change: the file would hold other text.
    struct Case {
        const char* key;
        Json value;
    };
    const std::vector<Case> changes = {
        {"count", 3.0}, {"flag", 1}, {"text", Json::array({"v"})}, {"ratio", "0.5"}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.key);
        const ino_t last = inodeOf(store);
        store.setValue(change.key, change.value);
        EXPECT_TRUE(store.synchronize());
        EXPECT_NE(inodeOf(store), last);
        // Compared by dump text because nlohmann::json treats 3.0 and 3 as equal.
        EXPECT_EQ(onDisk(store)->at(change.key).dump(), change.value.dump());
    }
}

TEST_F(UserDefaultsWritesTest, AWriteUnderWayNeverReplacesALaterOne) {
    UserDefaults store(tmp.path());
    store.setString("k", "old");
    // The whole delay passes, so the loop hands the write of "old" to the queue, where it waits
    // undrained.
    advance(UserDefaults::kWriteDelay);  // the write of "old" waits on the queue
    ASSERT_EQ(GlobalQueue::pending(), 1u);
    store.setString("k", "new");
    // synchronize() writes the map holding "new" directly, ahead of the job still queued for
    // "old".
    EXPECT_TRUE(store.synchronize());
    const ino_t synchronized = inodeOf(store);
    GlobalQueue::drain();  // the earlier write runs late: nothing left for it to write
    EXPECT_EQ(inodeOf(store), synchronized);
    EXPECT_EQ(onDisk(store), (Json{{"k", "new"}}));
    advance(UserDefaults::kWriteDelay);
    GlobalQueue::drain();
    EXPECT_EQ(onDisk(store), (Json{{"k", "new"}}));
}

TEST_F(UserDefaultsWritesTest, ALoopResetThatDropsTheScheduledWriteLeavesTheNextChangeScheduled) {
    UserDefaults store(tmp.path());
    store.setString("k", "1");
    // The new main loop drops the write scheduled for "1"; setting "2" must schedule a write on
    // the new loop rather than count on the dropped one.
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    store.setString("k", "2");
    foundation::RunLoop::main().advance(UserDefaults::kWriteDelay);
    GlobalQueue::drain();
    EXPECT_EQ(onDisk(store), (Json{{"k", "2"}}));
}

TEST_F(UserDefaultsWritesTest, AFolderRemovedWhileOpenIsNotMadeAgain) {
    const std::string dir = tmp.file("data");
    {
        UserDefaults store(dir);
        store.setString("k", "v");
        ASSERT_TRUE(store.synchronize());
        ASSERT_TRUE(FileUtil::removeItem(dir));  // the app's data removed under it
        store.setString("k", "w");
        // The removed folder is not created again, so synchronize() fails; neither the scheduled
        // write nor the store's destruction creates it.
        EXPECT_FALSE(store.synchronize());
        advance(UserDefaults::kWriteDelay);
        GlobalQueue::drain();
        EXPECT_FALSE(FileUtil::exists(dir));
        EXPECT_EQ(store.string("k"), "w");  // still readable in memory
    }
    EXPECT_FALSE(FileUtil::exists(dir)) << "closing made the folder again";
}

// --- a crash while writing ---

std::string payloadOf(std::int64_t n, std::size_t size) {
    // The record number, a colon, then size copies of one letter chosen by n, so records 1 and 2
    // differ in both content and size.
    return std::to_string(n) + ":" + std::string(size, char('a' + n % 26));
}

// The child's part: one whole write of record 1, then the write of record 2 with the process's
// file size limit at `limit` bytes, so that the kernel kills it (SIGXFSZ) in the middle of that
// write.
[[noreturn]] void dieWhileWriting(const std::string& dir, rlim_t limit) {
    UserDefaults store(dir);
    store.setString("payload", payloadOf(1, 100));
    store.setInteger("n", 1);
    if (!store.synchronize()) ::_exit(2);
    const rlimit cap{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(3);
    store.setString("payload", payloadOf(2, std::size_t(1) << 20));
    store.setInteger("n", 2);
    store.synchronize();
    ::_exit(4);  // not reached: the write is cut short
}

TEST(UserDefaultsTest, AKillInTheMiddleOfAWriteLeavesTheOldFileWhole) {
    // With RLIMIT_FSIZE set, writing past the limit raises SIGXFSZ, which ends the process by
    // default: 0 cuts the write at its first byte, 4096 and 300000 part way through the 1 MiB
    // record.
    for (const rlim_t limit : {rlim_t(0), rlim_t(4096), rlim_t(300000)}) {
        SCOPED_TRACE(limit);
        qvtest::TempDir tmp;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never returns from dieWhileWriting; only the parent goes on to wait.
        if (child == 0) dieWhileWriting(tmp.path(), limit);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // An exit status of 2, 3 or 4 means the child was not killed during the second write.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

        // The next process finds record 1 whole, and the half-written file gone.
        UserDefaults reopened(tmp.path());
        EXPECT_EQ(reopened.integer("n"), 1);
        EXPECT_EQ(reopened.string("payload"), payloadOf(1, 100));
        // The temporary the killed child left half-written is removed when the store opens.
        EXPECT_EQ(entriesOf(tmp.path()), std::vector<std::string>{"defaults.json"});
    }
}

}  // namespace
