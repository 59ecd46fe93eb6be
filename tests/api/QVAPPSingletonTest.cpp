/*
 * Tests the process-wide session store: that it is a single instance, which values it writes to
 * UserDefaults and which it keeps only in memory, and how it reloads and rewrites them. Each test
 * runs against its own temporary folder. SetUp points the standard defaults at that folder and
 * resets the singleton, and restart() does the same again to act as a new process reading the same
 * files. Tests drive the store through its setters and logOut, then check both its getters and the
 * raw keys in the defaults. Some checks force a synchronize and read the folder through a second
 * UserDefaults to see what a later process would find. The IM identifier provider is set through a
 * static call, so TearDown clears it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "foundation/ModelMapper.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "foundation/Uuid.h"
#include "support/TempDir.h"

namespace {

using foundation::Json;
using foundation::UserDefaults;
using shell::QVAPPSingleton;
using shell::UserInfo;

// Raw defaults keys the store is expected to use; tests read and write them directly, so what
// reaches disk is checked without going through the store's own getters.
constexpr const char* kIdKey = "kUserIdCacheKey";
constexpr const char* kTicketKey = "kUserTicketCacheKey";
constexpr const char* kRecordKey = "CurrentLoginUserInfoCacheKey";
constexpr const char* kVersionKey = "CurrentVersion";
constexpr const char* kTokenKey = "kQiNiuToken";

// Builds a record with every field that the restart and log-out tests compare; txIdentifier is
// derived from the id, so user("42", ...) gives "im_42".
UserInfo user(const std::string& id, const std::string& name) {
    UserInfo u;
    u.userId = id;
    u.name = name;
    u.txIdentifier = "im_" + id;
    u.level = 4;
    u.isHost = true;
    return u;
}

class ShellQVAPPSingletonTest : public ::testing::Test {
protected:
    // The defaults are reset before the singleton, so the first instance() in a test loads from
    // the empty temporary folder and not from an earlier test's state.
    void SetUp() override {
        UserDefaults::resetStandard(dir_.path());
        QVAPPSingleton::resetForTesting();
    }
    // The provider is cleared with an empty function, so a lambda that captured a finished test's
    // locals cannot be called by a later test.
    void TearDown() override {
        QVAPPSingleton::resetForTesting();
        QVAPPSingleton::setImLoginIdentifierProvider({});
    }

    // A new process over the same folder: the defaults are read from disk again.
    QVAPPSingleton& restart() {
        // Order matters: the singleton is dropped first, then the defaults are re-read from disk,
        // so the instance created next loads only what was written to the folder.
        QVAPPSingleton::resetForTesting();
        UserDefaults::resetStandard(dir_.path());
        return QVAPPSingleton::instance();
    }

    UserDefaults& defaults() { return UserDefaults::standard(); }

    // What a later process reads from disk once this one has written its defaults out.
    std::optional<Json> storedOnDisk(const std::string& key) {
        // synchronize writes pending values out; a failure is recorded as a test failure, but the
        // read below still runs.
        EXPECT_TRUE(defaults().synchronize());
        // A separate UserDefaults over the same folder sees only the file, so a value the standard
        // object held in memory without writing it out does not show up here.
        return UserDefaults(dir_.path()).object(key);
    }

    qvtest::TempDir dir_{"shell-session"};
};

TEST_F(ShellQVAPPSingletonTest, FreshStoreHasNothing) {
    auto& store = QVAPPSingleton::instance();
    // The same address from two calls shows that instance() hands out one object.
    EXPECT_EQ(&store, &QVAPPSingleton::instance());
    EXPECT_FALSE(store.hasLogin());
    EXPECT_FALSE(store.currentLoginUserId());
    EXPECT_FALSE(store.currentTicket());
    EXPECT_FALSE(store.currentLoginUserInfo());
    EXPECT_FALSE(store.currentVersion());
    EXPECT_FALSE(store.qiNiuToken());
    EXPECT_FALSE(store.deviceNotificationToken());
    EXPECT_FALSE(store.isInReview());
    EXPECT_TRUE(defaults().keys().empty());  // loading writes nothing back when nothing is stored
}

TEST_F(ShellQVAPPSingletonTest, SessionRecordVersionAndTokenSurviveRestart) {
    auto& store = QVAPPSingleton::instance();
    store.cacheUserIDAndTicket("42", "T-1");
    store.setCurrentLoginUserInfo(user("42", "Ann"));
    store.setCurrentVersion("17");
    store.setQiNiuToken("upload-token");
    // The push token and the review flag are set only to show, after the restart, that they are
    // not persisted.
    store.setDeviceNotificationToken("push");
    store.setIsInReview(true);

    auto& again = restart();
    EXPECT_TRUE(again.hasLogin());
    EXPECT_EQ(again.currentLoginUserId(), "42");
    EXPECT_EQ(again.currentTicket(), "T-1");
    ASSERT_TRUE(again.currentLoginUserInfo());
    EXPECT_EQ(again.currentLoginUserInfo()->name, "Ann");
    EXPECT_EQ(again.currentLoginUserInfo()->txIdentifier, "im_42");
    EXPECT_EQ(again.currentLoginUserInfo()->level, 4);
    EXPECT_TRUE(again.currentLoginUserInfo()->isHost);
    EXPECT_EQ(again.currentVersion(), "17");
    EXPECT_EQ(again.qiNiuToken(), "upload-token");
    // Memory-only values start over.
    EXPECT_FALSE(again.deviceNotificationToken());
    EXPECT_FALSE(again.isInReview());

    // The store holds the ticket: owner-only.
    struct stat st {};
    // The file holds the ticket, so its mode is checked: masking with 0777 drops the file-type
    // bits, and 0600 allows read and write for the owner alone.
    ASSERT_EQ(::stat(defaults().filePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
}

// Table of id and ticket states: a login counts only when both keys exist and both are non-empty,
// so six of the seven rows expect false.
TEST_F(ShellQVAPPSingletonTest, HasLoginNeedsNonEmptyIdAndTicket) {
    struct Row {
        std::optional<std::string> id;
        std::optional<std::string> ticket;
        bool loggedIn;
    };
    const Row rows[] = {
        {std::nullopt, std::nullopt, false}, {"42", std::nullopt, false},
        {std::nullopt, "T", false},          {"", "T", false},
        {"42", "", false},                   {"", "", false},
        {"42", "T", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "id=" << row.id.value_or("<none>")
                                        << " ticket=" << row.ticket.value_or("<none>"));
        // Both keys are removed on every row, so values from the previous row cannot leak into
        // this one.
        defaults().removeObject(kIdKey);
        defaults().removeObject(kTicketKey);
        if (row.id) defaults().setString(kIdKey, *row.id);
        if (row.ticket) defaults().setString(kTicketKey, *row.ticket);
        // restart() makes a fresh store load the keys from disk, so this checks the loading path.
        EXPECT_EQ(restart().hasLogin(), row.loggedIn);

        // The same through the sign-in path, for the texts it can be given.
        if (row.id && row.ticket) {
            // The reset here does not re-read the defaults; cacheUserIDAndTicket then writes the
            // row's texts itself, so empty texts given through sign-in must also count as no
            // login.
            QVAPPSingleton::resetForTesting();
            auto& store = QVAPPSingleton::instance();
            store.cacheUserIDAndTicket(*row.id, *row.ticket);
            EXPECT_EQ(store.hasLogin(), row.loggedIn);
        }
    }
}

TEST_F(ShellQVAPPSingletonTest, RecordWithoutSessionIsKeptInMemoryOnly) {
    auto& store = QVAPPSingleton::instance();
    // No session exists yet, so this assignment stays in memory, as the checks below show.
    store.setCurrentLoginUserInfo(user("42", "Ann"));
    ASSERT_TRUE(store.currentLoginUserInfo());
    EXPECT_EQ(store.currentLoginUserInfo()->name, "Ann");
    EXPECT_FALSE(store.hasLogin());  // a record alone is no session
    EXPECT_FALSE(defaults().contains(kRecordKey));

    // Signing in afterwards does not store it by itself...
    store.cacheUserIDAndTicket("42", "T");
    EXPECT_FALSE(defaults().contains(kRecordKey));

    // ...assigning it again does.
    store.setCurrentLoginUserInfo(store.currentLoginUserInfo());
    const auto stored = defaults().object(kRecordKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("name"), "Ann");
    EXPECT_EQ(stored->at("level"), 4);
    EXPECT_EQ(stored->at("isHost"), true);
    EXPECT_FALSE(stored->contains("phone"));  // absent texts are left out
}

// Three refused inputs follow: no record at all, a record whose userId is absent, and one whose
// userId is empty; none may replace the record in memory or on disk.
TEST_F(ShellQVAPPSingletonTest, RecordWithoutUserIdNeverReplacesTheCurrentOne) {
    auto& store = QVAPPSingleton::instance();
    store.cacheUserIDAndTicket("42", "T");
    store.setCurrentLoginUserInfo(user("42", "Ann"));
    // Snapshot of the stored JSON, compared after each refused assignment to prove the disk copy
    // was left untouched.
    const Json storedBefore = *defaults().object(kRecordKey);

    UserInfo noId = user("x", "Refused");
    noId.userId.reset();
    UserInfo emptyId = user("", "Refused");
    for (const std::optional<UserInfo>& refused :
         {std::optional<UserInfo>(), std::optional<UserInfo>(noId),
          std::optional<UserInfo>(emptyId)}) {
        store.setCurrentLoginUserInfo(refused);
        ASSERT_TRUE(store.currentLoginUserInfo());
        EXPECT_EQ(store.currentLoginUserInfo()->name, "Ann");
        EXPECT_EQ(defaults().object(kRecordKey), storedBefore);
    }

    // A proper record still replaces it.
    store.setCurrentLoginUserInfo(user("43", "Bo"));
    EXPECT_EQ(store.currentLoginUserInfo()->userId, "43");
    EXPECT_EQ(defaults().object(kRecordKey)->at("name"), "Bo");
}

TEST_F(ShellQVAPPSingletonTest, LogOutEndsSessionButKeepsRecordTokenAndVersion) {
    auto& store = QVAPPSingleton::instance();
    store.cacheUserIDAndTicket("42", "T");
    store.setCurrentLoginUserInfo(user("42", "Ann"));
    store.setQiNiuToken("upload-token");
    store.setCurrentVersion("17");
    store.setDeviceNotificationToken("push");
    store.setIsInReview(true);

    int posts = 0;
    bool sessionGoneWhenPosted = false;
    bool hadObject = true;
    // The observer counts posts, notes whether an object was attached, and captures the session
    // state at the moment of posting.
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::kUserLogOutNotificationName, [&](const foundation::Notification& n) {
            ++posts;
            hadObject = n.object() != nullptr;
            // Checked inside the callback: logOut must clear the in-memory login and both stored
            // keys before it posts, so observers already see the logged-out state.
            sessionGoneWhenPosted = !QVAPPSingleton::instance().hasLogin() &&
                                    !UserDefaults::standard().contains(kIdKey) &&
                                    !UserDefaults::standard().contains(kTicketKey);
        });

    store.logOut();

    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(hadObject);
    EXPECT_TRUE(sessionGoneWhenPosted);
    EXPECT_FALSE(store.hasLogin());
    EXPECT_FALSE(store.currentLoginUserId());
    EXPECT_FALSE(store.currentTicket());
    EXPECT_FALSE(defaults().contains(kIdKey));
    EXPECT_FALSE(defaults().contains(kTicketKey));
    // logOut ends only the session: the record, upload token and version stay on disk, and the
    // memory-only values below are kept too.
    EXPECT_TRUE(defaults().contains(kRecordKey));
    EXPECT_EQ(defaults().string(kTokenKey), "upload-token");
    EXPECT_EQ(defaults().string(kVersionKey), "17");
    ASSERT_TRUE(store.currentLoginUserInfo());
    EXPECT_EQ(store.currentLoginUserInfo()->txIdentifier, "im_42");
    EXPECT_EQ(store.qiNiuToken(), "upload-token");
    EXPECT_EQ(store.deviceNotificationToken(), "push");
    EXPECT_TRUE(store.isInReview());

    // The next start finds no session but the last user's record.
    auto& again = restart();
    EXPECT_FALSE(again.hasLogin());
    ASSERT_TRUE(again.currentLoginUserInfo());
    EXPECT_EQ(again.currentLoginUserInfo()->txIdentifier, "im_42");
    EXPECT_EQ(again.qiNiuToken(), "upload-token");
    // Starting again does not post the log-out notification a second time.
    EXPECT_EQ(posts, 1);
}

TEST_F(ShellQVAPPSingletonTest, StoredRecordLosesUnknownKeysOnlyWhenLoadedWithSession) {
    // The stored record carries keys that UserInfo does not declare, plus "level" given as the
    // text "3".
    const Json stored = Json::parse(
        R"({"userId": "42", "name": "Ann", "legacyField": 1, "nested": {"x": 2},
            "level": "3"})");
    for (const bool withSession : {false, true}) {
        SCOPED_TRACE(withSession ? "with session" : "without session");
        defaults().removeObject(kIdKey);
        defaults().removeObject(kTicketKey);
        // setValue stores the JSON as given, bypassing the store's own write path.
        defaults().setValue(kRecordKey, stored);
        if (withSession) {
            defaults().setString(kIdKey, "42");
            defaults().setString(kTicketKey, "T");
        }

        auto& store = restart();
        ASSERT_TRUE(store.currentLoginUserInfo());
        EXPECT_EQ(store.currentLoginUserInfo()->name, "Ann");
        // The text "3" is read into the record as the number 3.
        EXPECT_EQ(store.currentLoginUserInfo()->level, 3);

        const auto onDisk = storedOnDisk(kRecordKey);
        ASSERT_TRUE(onDisk);
        if (withSession) {
            EXPECT_FALSE(onDisk->contains("legacyField"));
            EXPECT_FALSE(onDisk->contains("nested"));
            EXPECT_EQ(onDisk->at("userId"), "42");
            // Without a session the disk copy keeps the text "3"; with one it is rewritten from
            // the record.
            EXPECT_EQ(onDisk->at("level"), 3);  // written back as the record's own type
            const UserInfo& record = *store.currentLoginUserInfo();
            // With a session, the disk copy equals the mapper's own serialisation of the loaded
            // record, which is why the unknown keys are gone.
            EXPECT_EQ(*onDisk, foundation::ModelMapper::toJson<Json>(record));
        } else {
            // Without a session, loading writes nothing back, so the original JSON remains exactly
            // as stored.
            EXPECT_EQ(*onDisk, stored);
        }
    }
}

TEST_F(ShellQVAPPSingletonTest, UserTagsAreStoredAndReadBackAsReceived) {
    // Entries that are not tag objects, and keys no tag record declares, are the server's.
    const Json tags = Json::parse(
        R"([{"tagId": "1", "tagName": "唱歌", "tagIndex": 3, "tagColor": "#ff0000"},
            "hot", 7, ["nested"], {"tagName": "无编号", "extra": {"level": 2}}])");
    auto& store = QVAPPSingleton::instance();
    store.cacheUserIDAndTicket("42", "T-1");
    UserInfo record = user("42", "Ann");
    record.tags = tags;
    store.setCurrentLoginUserInfo(record);
    // The tags array is written exactly as given, including the entries that are not tag objects.
    EXPECT_EQ(storedOnDisk(kRecordKey)->at("tags"), tags);

    // Loading with a session writes the record back: the tags are kept through that save too.
    auto& again = restart();
    ASSERT_TRUE(again.currentLoginUserInfo());
    EXPECT_EQ(again.currentLoginUserInfo()->tags.json(), tags);
    EXPECT_EQ(storedOnDisk(kRecordKey)->at("tags"), tags);
    // Only the two object entries become tag models, the first and the one without a tagId; "hot",
    // 7 and the nested array are skipped, yet they stay in the raw JSON.
    EXPECT_EQ(again.currentLoginUserInfo()->tagModels().size(), 2u);
}

TEST_F(ShellQVAPPSingletonTest, VersionIsWrittenBackAndNoneRemovesIt) {
    defaults().setString(kVersionKey, "9");
    auto& store = restart();
    EXPECT_EQ(store.currentVersion(), "9");
    store.setCurrentVersion("10");
    EXPECT_EQ(restart().currentVersion(), "10");
    // nullopt removes the key instead of storing an empty value.
    QVAPPSingleton::instance().setCurrentVersion(std::nullopt);
    EXPECT_FALSE(defaults().contains(kVersionKey));
    EXPECT_FALSE(restart().currentVersion());
}

TEST_F(ShellQVAPPSingletonTest, UploadTokenFallsBackToStoreAndSurvivesRestart) {
    auto& store = QVAPPSingleton::instance();
    EXPECT_FALSE(store.qiNiuToken());

    // A token that reaches the store by other means is picked up while memory has none.
    defaults().setString(kTokenKey, "from-store");
    // Memory holds no token, so the getter reads the defaults key at call time and picks up a
    // value written behind the store's back.
    EXPECT_EQ(store.qiNiuToken(), "from-store");

    store.setQiNiuToken("fresh");
    EXPECT_EQ(store.qiNiuToken(), "fresh");
    // The fresh token was written to disk, so a new instance still returns it.
    EXPECT_EQ(restart().qiNiuToken(), "fresh");

    // An empty token in memory is no token: the stored one is read again.
    auto& again = QVAPPSingleton::instance();
    again.setQiNiuToken("");
    // The stored key is overwritten after the empty assignment, so "later" can only come from the
    // store.
    defaults().setString(kTokenKey, "later");
    EXPECT_EQ(again.qiNiuToken(), "later");
}

TEST_F(ShellQVAPPSingletonTest, DeviceTokenIsANewUuidEachCall) {
    auto& store = QVAPPSingleton::instance();
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string token = store.deviceToken();
        EXPECT_TRUE(foundation::Uuid::isValid(token)) << token;
        // No lowercase letters: every token must be in uppercase form.
        for (char c : token) EXPECT_FALSE(c >= 'a' && c <= 'z') << token;
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 20u);
    // Twenty calls leave the defaults empty: device tokens are never persisted.
    EXPECT_TRUE(defaults().keys().empty());
}

TEST_F(ShellQVAPPSingletonTest, ImLoginGoesThroughTheProvider) {
    auto& store = QVAPPSingleton::instance();
    EXPECT_FALSE(store.hasTXIMLogin());  // no IM client

    std::string identifier;
    QVAPPSingleton::setImLoginIdentifierProvider([&] { return identifier; });
    // An empty identifier from the provider counts as not logged in to IM.
    EXPECT_FALSE(store.hasTXIMLogin());
    identifier = "im_42";
    EXPECT_TRUE(store.hasTXIMLogin());
}

// Eight threads race on the first instance() after SetUp's reset; every pointer must match the one
// a later call returns.
TEST_F(ShellQVAPPSingletonTest, ConcurrentFirstCallsCreateOneStore) {
    std::vector<QVAPPSingleton*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &QVAPPSingleton::instance(); });
    }
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, &QVAPPSingleton::instance());
}

}  // namespace
