#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ImFixture.h"
#include "foundation/FileUtil.h"
#include "im/ImTestControls.h"
#include "im/MessageStore.h"

using im::ConversationType;
using im::MessageStore;

namespace {

MessageStore::MessageRow row(const std::string& id, const std::string& receiver,
                             bool self = false) {
    return {id,           ConversationType::C2C,
            receiver,     self ? "me" : receiver,
            1767225600.0, 0,
            self,         "[{\"type\":\"text\",\"text\":\"" + id + "\"}]",
            std::nullopt};
}

// A room line, kept in the store's text form.
MessageStore::MessageRow line(const std::string& id, const std::string& group, bool self = false) {
    MessageStore::MessageRow r = row(id, group, self);
    r.type = ConversationType::Group;
    r.sender = self ? "me" : "talker";
    r.elemsJson.clear();
    r.text = id;
    return r;
}

std::vector<std::string> idsOf(const std::vector<MessageStore::MessageRow>& rows) {
    std::vector<std::string> ids;
    for (const auto& r : rows) ids.push_back(r.msgId);
    return ids;
}

// "type:receiver" of the listed conversations, front first, walked by index.
std::vector<std::string> listed(const MessageStore& store) {
    std::vector<std::string> names;
    for (int64_t i = 0; i < store.conversationCount(); ++i) {
        auto c = store.conversationAt(i);
        names.push_back(std::to_string(static_cast<int>(c->type)) + ":" + c->receiver);
    }
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(MessageStoreTest, ARepeatedDeliveryIsStoredAndCountedOnce) {
    qvtest::TempDir dir("quenvox-im-store");
    auto store = MessageStore::open(dir.file("s.sqlite"));
    ASSERT_NE(store, nullptr);

    std::vector<MessageStore::MessageRow> first{row("m1", "ann"), row("m2", "ann")};
    EXPECT_EQ(store->append(first), 2);
    EXPECT_LT(first[0].seq, first[1].seq);

    std::vector<MessageStore::MessageRow> again{row("m2", "ann"), row("m3", "ann")};
    EXPECT_EQ(store->append(again), 1);
    EXPECT_EQ(again[0].seq, 0) << "the repeat is reported as not stored";
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "ann")->unread, 3);
    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 10, std::nullopt).size(), 3u);
}

TEST(MessageStoreTest, OutsideTextIsStoredVerbatim) {
    qvtest::TempDir dir("quenvox-im-store");
    auto store = MessageStore::open(dir.file("s.sqlite"));
    ASSERT_NE(store, nullptr);
    const std::string hostile[] = {"x'); DROP TABLE messages;--", "\" OR 1=1 --",
                                   std::string("a\0b", 3), "%s%n", ""};
    for (const auto& text : hostile) {
        SCOPED_TRACE(text);
        auto r = row("id " + text, "peer " + text);
        r.sender = text;
        std::vector<MessageStore::MessageRow> batch{r};
        ASSERT_EQ(store->append(batch), 1);
        auto back = store->history(ConversationType::C2C, "peer " + text, 1, std::nullopt);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].msgId, "id " + text);
        EXPECT_EQ(back[0].sender, text);
        store->addBlackList({"peer " + text});
        EXPECT_TRUE(store->isBlocked("peer " + text));
    }
    EXPECT_FALSE(store->isBlocked("peer"));
    EXPECT_EQ(store->conversationCount(), static_cast<int64_t>(std::size(hostile)));
}

TEST(MessageStoreTest, ReadsLeaveNothingOpenSoTheLogCanBeCheckpointed) {
    // Every query that returns a row, run between writes the way the client runs them: none of
    // them may keep a read open once it has returned, or no checkpoint can ever finish and the
    // write-ahead log grows with every message.
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    auto store = MessageStore::open(path);
    ASSERT_NE(store, nullptr);
    store->addBlackList({"troll"});
    const std::function<void()> reads[] = {
        [&] { store->findMessage("m0"); },
        [&] { store->history(ConversationType::C2C, "ann", 20, std::nullopt); },
        [&] { store->conversationAt(0); },
        [&] { store->conversationCount(); },
        [&] { store->findConversation(ConversationType::C2C, "bob"); },
        [&] { store->unreadTotal(ConversationType::C2C); },
        [&] { store->isBlocked("troll"); },
        [&] { store->blackList(); },
    };
    int next = 0;
    for (int batch = 0; batch < 600; ++batch) {
        std::vector<MessageStore::MessageRow> rows;
        for (int i = 0; i < 10; ++i) {
            int n = batch * 10 + i;
            rows.push_back(row("m" + std::to_string(n), n % 2 ? "ann" : "bob"));
        }
        ASSERT_EQ(store->append(rows), 10);
        for (const auto& read : reads) read();
        reads[next++ % std::size(reads)]();  // a different read is the last one each time
        if (batch % 50 == 49) {
            ASSERT_TRUE(store->checkpoint()) << "a read is still open after batch " << batch;
        }
    }
    EXPECT_TRUE(store->checkpoint());
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 5000, std::nullopt).size(), 3000u);
}

TEST(MessageStoreTest, TheLogIsCopiedBackInTheBackgroundAndStaysBounded) {
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    MessageStore::Options options;
    options.checkpointPages = 64;
    auto store = MessageStore::open(path, nullptr, options);
    ASSERT_NE(store, nullptr);
    uint64_t largest = 0;
    for (int batch = 0; batch < 150; ++batch) {
        std::vector<MessageStore::MessageRow> rows;
        for (int i = 0; i < 20; ++i)
            rows.push_back(row("m" + std::to_string(batch * 20 + i), "ann"));
        ASSERT_EQ(store->append(rows), 20);
        // The pause between two deliveries, in which the checkpointer catches up.
        store->waitForCheckpoints();
        largest = std::max<uint64_t>(largest, std::filesystem::file_size(path + "-wal"));
    }
    EXPECT_GT(store->backgroundCheckpoints(), 5u);
    // About 1 MB of messages went through a log that starts over at the 64-page mark (256 KB).
    EXPECT_LT(largest, 512u * 1024) << "the log grew with the data";
    store.reset();
    auto again = MessageStore::open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->history(ConversationType::C2C, "ann", 10000, std::nullopt).size(), 3000u);
}

TEST(MessageStoreTest, ABatchMovesEachConversationOnceInTheOrderOfItsLastMessage) {
    qvtest::TempDir dir("quenvox-im-store");
    auto store = MessageStore::open(dir.file("s.sqlite"));
    ASSERT_NE(store, nullptr);
    std::vector<MessageStore::MessageRow> first{row("a1", "ann"), row("b1", "bob"),
                                                row("c1", "cat")};
    ASSERT_EQ(store->append(first), 3);
    ASSERT_TRUE(store->deleteConversation(ConversationType::C2C, "cat"));

    auto late = row("a3", "ann");
    late.time += 50;
    auto early = row("b2", "bob");
    early.time -= 50;
    std::vector<MessageStore::MessageRow> batch{row("a2", "ann"), early, late,
                                                row("c2", "cat", true), row("d1", "dan")};
    batch.push_back(row("b3", "bob"));
    ASSERT_EQ(store->append(batch), 6);
    EXPECT_EQ(listed(*store), (std::vector<std::string>{"1:bob", "1:dan", "1:cat", "1:ann"}));
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "ann")->unread, 3);
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "bob")->unread, 3);
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "cat")->unread, 0)
        << "an own line revives the conversation without counting";
    EXPECT_DOUBLE_EQ(store->findConversation(ConversationType::C2C, "ann")->lastActivity,
                     late.time);
    EXPECT_DOUBLE_EQ(store->findConversation(ConversationType::C2C, "bob")->lastActivity,
                     1767225600.0);
}

TEST(MessageStoreTest, AGroupKeepsItsNewestLinesAndOneToOneKeepsEverything) {
    qvtest::TempDir dir("quenvox-im-store");
    MessageStore::Options options;
    options.groupLineLimit = 10;
    auto store = MessageStore::open(dir.file("s.sqlite"), nullptr, options);
    ASSERT_NE(store, nullptr);
    auto group = [&](int from, int to, std::function<bool(int)> self = {}) {
        std::vector<MessageStore::MessageRow> rows;
        for (int i = from; i < to; ++i) {
            rows.push_back(line("g" + std::to_string(i), "room", self && self(i)));
            rows.push_back(row("c" + std::to_string(i), "ann"));
        }
        return store->append(rows);
    };
    auto newest = [](int to, int n) {
        std::vector<std::string> ids;
        for (int i = to - 1; i >= to - n; --i) ids.push_back("g" + std::to_string(i));
        return ids;
    };
    auto roomUnread = [&] {
        return store->findConversation(ConversationType::Group, "room")->unread;
    };

    // Batches smaller and larger than the limit; every third line is the user's own.
    ASSERT_EQ(group(0, 4, [](int i) { return i % 3 == 0; }), 8);
    ASSERT_EQ(group(4, 19, [](int i) { return i % 3 == 0; }), 30);
    EXPECT_EQ(idsOf(store->history(ConversationType::Group, "room", 100, std::nullopt)),
              newest(19, 10));
    EXPECT_EQ(roomUnread(), 6) << "lines that went stop counting; own lines never count";

    // Read up to g14: only the received lines after it count, and the count stays right while
    // lines on both sides of the mark go.
    ASSERT_TRUE(store->findMessage("g14"));
    store->markRead(ConversationType::Group, "room", store->findMessage("g14")->seq);
    EXPECT_EQ(roomUnread(), 2);  // g16, g17 (g18 is own)
    ASSERT_EQ(group(19, 25), 12);
    EXPECT_EQ(idsOf(store->history(ConversationType::Group, "room", 100, std::nullopt)),
              newest(25, 10));
    EXPECT_EQ(roomUnread(), 8);  // g16, g17, g19 .. g24; g9 .. g14 went, all read
    ASSERT_EQ(group(25, 31), 12);
    EXPECT_EQ(roomUnread(), 10);  // g15 .. g20 went, four of them unread
    EXPECT_EQ(store->findMessage("g20"), std::nullopt);

    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 100, std::nullopt).size(), 31u);
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "ann")->unread, 31);
}

TEST(MessageStoreTest, TheUnreadTotalIsTheSumOverTheListedConversations) {
    qvtest::TempDir dir("quenvox-im-store");
    auto store = MessageStore::open(dir.file("s.sqlite"));
    ASSERT_NE(store, nullptr);
    // The walk the app's badge used to do: every listed conversation of a type by index.
    auto walkedTotal = [&](ConversationType type, const std::string& skip) {
        int64_t sum = 0;
        for (int64_t i = 0; i < store->conversationCount(); ++i) {
            auto c = store->conversationAt(i);
            if (c->type == type && c->receiver != skip) sum += c->unread;
        }
        return sum;
    };
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(store->unreadTotal(ConversationType::C2C),
                  walkedTotal(ConversationType::C2C, ""));
        EXPECT_EQ(store->unreadTotal(ConversationType::C2C, {"syslogic"}),
                  walkedTotal(ConversationType::C2C, "syslogic"));
        EXPECT_EQ(store->unreadTotal(ConversationType::Group),
                  walkedTotal(ConversationType::Group, ""));
    };

    std::vector<MessageStore::MessageRow> rows;
    for (int i = 0; i < 60; ++i) {
        rows.push_back(row("p" + std::to_string(i), "peer-" + std::to_string(i % 7), i % 5 == 0));
        rows.push_back(line("r" + std::to_string(i), "room-" + std::to_string(i % 2)));
    }
    rows.push_back(row("s1", "syslogic"));
    ASSERT_EQ(store->append(rows), 121);
    EXPECT_EQ(store->unreadTotal(ConversationType::C2C), 49);
    EXPECT_EQ(store->unreadTotal(ConversationType::C2C, {"syslogic", "peer-0"}), 48 - 7);
    check("after the first batch");

    store->markRead(ConversationType::C2C, "peer-3", std::nullopt);
    check("after reading one");
    ASSERT_TRUE(store->deleteConversation(ConversationType::C2C, "peer-4"));
    check("after deleting one");
    std::vector<MessageStore::MessageRow> more{row("x1", "peer-4"), row("x2", "peer-9")};
    ASSERT_EQ(store->append(more), 2);
    check("after a revival and a new one");
    EXPECT_EQ(listed(*store).front(), "1:peer-9") << "the walk sees the latest order";
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "peer-4")->unread, 1);
}

// The first version's tables, as they were written.
constexpr const char* kVersion1 = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE conversations(id INTEGER PRIMARY KEY, type INTEGER NOT NULL, receiver TEXT NOT NULL,
    last_activity REAL NOT NULL DEFAULT 0, unread INTEGER NOT NULL DEFAULT 0,
    read_seq INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0,
    sort_key INTEGER NOT NULL, UNIQUE(type, receiver));
CREATE INDEX conversations_by_order ON conversations(deleted, sort_key);
CREATE TABLE messages(seq INTEGER PRIMARY KEY, msg_id TEXT NOT NULL UNIQUE,
    conversation INTEGER NOT NULL REFERENCES conversations(id), sender TEXT NOT NULL,
    time REAL NOT NULL, is_self INTEGER NOT NULL, elems TEXT NOT NULL);
CREATE INDEX messages_by_conversation ON messages(conversation, seq);
CREATE TABLE black_list(position INTEGER PRIMARY KEY, peer TEXT NOT NULL UNIQUE);
INSERT INTO conversations VALUES(1, 1, 'ann', 0, 1, 1, 0, 1);
INSERT INTO conversations VALUES(2, 2, 'room', 0, 1200, 0, 0, 2);
INSERT INTO messages VALUES(1, 'a1', 1, 'ann', 0, 0, '[{"type":"text","text":"hi"}]');
INSERT INTO messages VALUES(2, 'a2', 1, 'ann', 0, 0,
    '[{"type":"image","url":"u","width":4,"height":3}]');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200)
    INSERT INTO messages SELECT 100 + i, 'g' || i, 2, 'sam', 0, 0,
    '[{"type":"text","text":"line"}]' FROM n;
INSERT INTO black_list(peer) VALUES('troll');
PRAGMA user_version=1;
)sql";

TEST(MessageStoreTest, AStoreOfTheFirstVersionIsUpgradedInPlace) {
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, kVersion1, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);

    auto store = MessageStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(listed(*store), (std::vector<std::string>{"2:room", "1:ann"}));
    auto ann = store->history(ConversationType::C2C, "ann", 10, std::nullopt);
    ASSERT_EQ(idsOf(ann), (std::vector<std::string>{"a2", "a1"}));
    EXPECT_EQ(ann[1].elemsJson, "[{\"type\":\"text\",\"text\":\"hi\"}]");
    EXPECT_EQ(ann[1].text, std::nullopt);
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "ann")->unread, 1);
    EXPECT_TRUE(store->isBlocked("troll"));

    // The room's old lines go once new ones arrive, a bounded number per batch.
    std::vector<MessageStore::MessageRow> one{line("new", "room")};
    ASSERT_EQ(store->append(one), 1);
    EXPECT_EQ(store->history(ConversationType::Group, "room", 5000, std::nullopt).size(), 1000u);
    EXPECT_EQ(store->findConversation(ConversationType::Group, "room")->unread, 1000);
    EXPECT_EQ(store->history(ConversationType::Group, "room", 1, std::nullopt)[0].text, "new");
}

TEST(MessageStoreTest, AnUnreadableStoreIsMovedAsideAndStartedAfresh) {
    qvtest::TempDir source("quenvox-im-store");
    std::string good;
    {
        auto store = MessageStore::open(source.file("good.sqlite"));
        ASSERT_NE(store, nullptr);
        std::vector<MessageStore::MessageRow> rows;
        for (int i = 0; i < 2000; ++i) rows.push_back(row("m" + std::to_string(i), "ann"));
        ASSERT_EQ(store->append(rows), 2000);
        ASSERT_TRUE(store->checkpoint());
    }
    good = *foundation::FileUtil::readFile(source.file("good.sqlite"));
    ASSERT_GT(good.size(), 100000u);

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a database", std::string(8192, 'x')},
        {"truncated", good.substr(0, good.size() / 2)},
        {"only a header", good.substr(0, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir("quenvox-im-store");
        const std::string path = dir.write("im/s.sqlite", c.bytes);
        std::string error;
        auto store = MessageStore::open(path, &error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->conversationCount(), 0);
        std::vector<MessageStore::MessageRow> rows{row("fresh", "bob")};
        EXPECT_EQ(store->append(rows), 1);
        EXPECT_EQ(foundation::FileUtil::readFile(path + ".corrupt"), c.bytes)
            << "the old file is kept as it was";
        EXPECT_EQ(modeOf(path + ".corrupt") & 0077, 0u);
    }
}

TEST(MessageStoreTest, AStoreOfANewerVersionIsLeftAlone) {
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE t(x); PRAGMA user_version=99;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    std::string error;
    EXPECT_EQ(MessageStore::open(path, &error), nullptr);
    EXPECT_NE(error.find("newer version"), std::string::npos) << error;
    EXPECT_FALSE(foundation::FileUtil::exists(path + ".corrupt"));
}

TEST(MessageStoreTest, LoosePermissionsLeftByAnEarlierVersionAreTightened) {
    qvtest::TempDir dir("quenvox-im-store");
    const std::string folder = dir.file("im");
    const std::string path = folder + "/s.sqlite";
    {
        auto store = MessageStore::open(path);
        ASSERT_NE(store, nullptr);
        std::vector<MessageStore::MessageRow> rows{row("m1", "ann")};
        ASSERT_EQ(store->append(rows), 1);
    }
    ASSERT_TRUE(foundation::FileUtil::isRegularFile(path + "-wal"));
    dir.write("im/s.sqlite-journal", "");
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        ASSERT_EQ(::chmod((path + suffix).c_str(), 0644), 0) << suffix;

    auto store = MessageStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(modeOf(folder), 0700u);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_EQ(modeOf(path + suffix), 0600u) << suffix;
    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 5, std::nullopt).size(), 1u);
}

class StoreFailureTest : public ImFixture {};

TEST_F(StoreFailureTest, LoginFailsWhenTheStoreCannotBeOpened) {
    // The data folder is a plain file, so no store can be made under it.
    std::string blocked = dir.write("not-a-folder", "x");
    im::ImClient client(service, blocked);
    int code = 0;
    client.login({1, "a", "1", "me", "sig"}, {}, [&](int c, const std::string&) { code = c; });
    runUntilIdle();
    EXPECT_EQ(code, im::ImError::kStoreFailure);
    EXPECT_EQ(client.getLoginUser(), "");
    EXPECT_FALSE(service->isLoggedIn("me")) << "the session opened for the login was ended";
}

TEST_F(StoreFailureTest, AnUnreadableStoreNoLongerKeepsTheUserOutOfIm) {
    const std::string path = im::ImClient::storePath(dir.path(), "me");
    dir.write(path.substr(dir.path().size() + 1), "a file that was cut short or overwritten");
    auto client = makeClient();
    signIn(*client, "me");
    EXPECT_EQ(client->currentStorePath(), path);
    EXPECT_EQ(client->getConversationCount(), 0);
    im::ImTestControls(*client).injectIncoming("ann", ConversationType::C2C, "", text("hello"));
    EXPECT_EQ(client->getConversation(ConversationType::C2C, "ann")->getUnReadMessageNum(), 1);
    EXPECT_TRUE(foundation::FileUtil::isRegularFile(path + ".corrupt"));
}

}  // namespace
