/*
 * Tests MessageStore, a SQLite file of conversations, messages and a black list, and the client's
 * behaviour when that file fails. Rows go in through append, which writes each stored row's seq
 * back into it and leaves 0 on rows it does not store. Reads go through history, findMessage,
 * findConversation, conversationAt and unreadTotal. Most tests compare what the store holds in
 * memory with what a separate StoreProbe connection reads from the tables, or with a small model
 * of stored lines that predicts what every read must show. Others cover the write-ahead log and
 * its checkpoints, room line limits with deletion in chunks, failed batches and read marks,
 * damaged or foreign files moved aside as .corrupt, and upgrades of older files.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "FailingVfs.h"
#include "ImFixture.h"
#include "StoreProbe.h"
#include "foundation/FileUtil.h"
#include "im/ImTestControls.h"
#include "im/MessageStore.h"

using im::ConversationType;
using im::MessageStore;

namespace {

// A one-to-one row whose id is both its msgId and the text in its elements. A received row's
// sender is the receiver and an own row's sender is "me". Every row gets the same time, so tests
// that need a different time change it afterwards.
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
    // Built from row, then retyped as Group with an empty elemsJson and the id as its text.
    // Received lines come from "talker" and own ones from "me". Callers retype the row when they
    // need a one-to-one line, as the model test does.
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
    // Walks the list by index through conversationCount and conversationAt, printing each type as
    // its integer value, e.g. "1:ann" for the one-to-one chat with ann.
    std::vector<std::string> names;
    for (int64_t i = 0; i < store.conversationCount(); ++i) {
        auto c = store.conversationAt(i);
        names.push_back(std::to_string(static_cast<int>(c->type)) + ":" + c->receiver);
    }
    return names;
}

// Keeps only the permission bits (07777), or returns 0 when stat fails. Callers mask the result
// with 0077 to require that group and others get no access.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The named one-to-one conversations as the store holds them in memory: "receiver: unread N,
// read R, deleted D" or "receiver: absent"; then the listed ones, front first.
std::vector<std::string> inMemory(const MessageStore& store,
                                  const std::vector<std::string>& receivers) {
    // deleted prints as 1 or 0 so these lines match those of inTable, which reads the integer
    // column.
    std::vector<std::string> lines;
    for (const auto& receiver : receivers) {
        auto c = store.findConversation(ConversationType::C2C, receiver);
        lines.push_back(c ? receiver + ": unread " + std::to_string(c->unread) + ", read " +
                                std::to_string(c->readSeq) + ", deleted " +
                                std::to_string(c->deleted ? 1 : 0)
                          : receiver + ": absent");
    }
    for (const auto& name : listed(store)) lines.push_back(name);
    return lines;
}

// The same, read from the table through a connection of its own.
std::vector<std::string> inTable(const std::string& path,
                                 const std::vector<std::string>& receivers) {
    // A separate connection sees only what has been committed to the file, so comparing its output
    // with inMemory shows whether memory and table drifted apart. Undeleted conversations come
    // sorted by sort_key descending, the front-first order that listed should also give.
    qvtest::StoreProbe probe(path);
    std::vector<std::string> lines;
    for (const auto& receiver : receivers) {
        auto rows = probe.rows(
            "SELECT unread, read_seq, deleted FROM conversations WHERE type = 1 "
            "AND receiver = '" +
            receiver + "'");
        lines.push_back(rows.empty() ? receiver + ": absent"
                                     : receiver + ": unread " + rows[0][0] + ", read " +
                                           rows[0][1] + ", deleted " + rows[0][2]);
    }
    for (const auto& row : probe.rows("SELECT type || ':' || receiver FROM conversations "
                                      "WHERE deleted = 0 ORDER BY sort_key DESC")) {
        lines.push_back(row[0]);
    }
    return lines;
}

// A stored line as a test's model of a conversation keeps it.
struct StoredLine {
    std::string id;
    // The seq that append reported for the line.
    int64_t seq;
    // The user's own line, which never counts as unread.
    bool own;
};

// What every read must see of a conversation whose stored lines (oldest first) keep only their
// newest `keep`: those ids, newest first, and how many of them are received after the read mark.
struct Seen {
    std::vector<std::string> newest;
    int64_t unread = 0;
};
// Walks back from the newest line through the newest keep lines. keep must not exceed
// lines.size(), which callers ensure with min. E.g. lines g0..g6 with keep 3 and readSeq at g4's
// seq give newest g6, g5, g4, and unread 2 if g5 and g6 were received.
Seen seenOf(const std::vector<StoredLine>& lines, size_t keep, int64_t readSeq) {
    Seen seen;
    // i is compared and then decremented, so it runs from size-1 down to size-keep, and not at all
    // when keep is 0.
    for (size_t i = lines.size(); i-- > lines.size() - keep;) {
        seen.newest.push_back(lines[i].id);
        if (!lines[i].own && lines[i].seq > readSeq) ++seen.unread;
    }
    return seen;
}

// The rows of the named conversation in the store's file, seen or not.
int64_t rowsInFile(const std::string& path, const std::string& receiver) {
    // Counts the rows still in the file, including room lines that every read already hides but
    // that are not yet deleted. Rows are matched on receiver alone.
    qvtest::StoreProbe probe(path);
    return std::stoll(
        probe.rows("SELECT COUNT(*) FROM messages m JOIN conversations c ON c.id = "
                   "m.conversation WHERE c.receiver = '" +
                   receiver + "'")[0][0]);
}

// Fills a store at path with `count` messages from ann, in batches.
void fill(const std::string& path, int count) {
    // Appends 500 rows at a time, and each batch must store all its rows.
    auto store = MessageStore::open(path);
    ASSERT_NE(store, nullptr);
    for (int from = 0; from < count; from += 500) {
        std::vector<MessageStore::MessageRow> rows;
        for (int i = from; i < std::min(count, from + 500); ++i)
            rows.push_back(row("m" + std::to_string(i), "ann"));
        ASSERT_EQ(store->append(rows), static_cast<int>(rows.size()));
    }
}

// The unique index on message ids, which open's check never reads.
constexpr const char* kMessageIdIndex = "sqlite_autoindex_messages_1";

TEST(MessageStoreTest, ARepeatedDeliveryIsStoredAndCountedOnce) {
    qvtest::TempDir dir("quenvox-im-store");
    auto store = MessageStore::open(dir.file("s.sqlite"));
    ASSERT_NE(store, nullptr);

    std::vector<MessageStore::MessageRow> first{row("m1", "ann"), row("m2", "ann")};
    EXPECT_EQ(store->append(first), 2);
    // seq follows the order in which rows are stored.
    EXPECT_LT(first[0].seq, first[1].seq);

    std::vector<MessageStore::MessageRow> again{row("m2", "ann"), row("m3", "ann")};
    // m2 was stored by the first batch, so only m3 counts: three messages and three unread, not
    // four.
    EXPECT_EQ(store->append(again), 1);
    EXPECT_EQ(again[0].seq, 0) << "the repeat is reported as not stored";
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "ann")->unread, 3);
    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 10, std::nullopt).size(), 3u);
}

TEST(MessageStoreTest, OutsideTextIsStoredVerbatim) {
    qvtest::TempDir dir("quenvox-im-store");
    auto store = MessageStore::open(dir.file("s.sqlite"));
    ASSERT_NE(store, nullptr);
    // Quotes, SQL fragments, an embedded NUL (kept because the length 3 is passed), format
    // specifiers and an empty string.
    const std::string hostile[] = {"x'); DROP TABLE messages;--", "\" OR 1=1 --",
                                   std::string("a\0b", 3), "%s%n", ""};
    for (const auto& text : hostile) {
        SCOPED_TRACE(text);
        // The prefixes keep every id and receiver distinct and non-empty, while the sender is the
        // raw text.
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
    // "peer" alone matches none of the blocked names, so blocking compares whole names, not
    // prefixes.
    EXPECT_FALSE(store->isBlocked("peer"));
    // One conversation per text, five in all.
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
            // Odd n goes to ann and even n to bob, so 600 batches of 10 give each of them 3000
            // rows.
            rows.push_back(row("m" + std::to_string(n), n % 2 ? "ann" : "bob"));
        }
        ASSERT_EQ(store->append(rows), 10);
        for (const auto& read : reads) read();
        reads[next++ % std::size(reads)]();  // a different read is the last one each time
        if (batch % 50 == 49) {
            // Every 50 batches a full checkpoint must succeed. The batch number in the message
            // shows which round left a read open.
            ASSERT_TRUE(store->checkpoint()) << "a read is still open after batch " << batch;
        }
    }
    EXPECT_TRUE(store->checkpoint());
    // After the final checkpoint the log file is empty, which needs every earlier read to have
    // been closed.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 5000, std::nullopt).size(), 3000u);
}

TEST(MessageStoreTest, TheLogIsCopiedBackInTheBackgroundAndStaysBounded) {
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    MessageStore::Options options;
    // A mark of 64 pages makes the log start over many times within this test's data.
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
    // More than five background checkpoints show the log was copied back repeatedly, not just once
    // at the end.
    EXPECT_GT(store->backgroundCheckpoints(), 5u);
    // About 1 MB of messages went through a log that starts over at the 64-page mark (256 KB).
    EXPECT_LT(largest, 512u * 1024) << "the log grew with the data";

    // A burst with no pause grows the log; once the writes pause it is copied back, and the
    // next write starts it over, cut down to twice the mark.
    for (int batch = 150; batch < 250; ++batch) {
        std::vector<MessageStore::MessageRow> rows;
        for (int i = 0; i < 20; ++i)
            rows.push_back(row("m" + std::to_string(batch * 20 + i), "ann"));
        ASSERT_EQ(store->append(rows), 20);
    }
    store->waitForCheckpoints();
    std::vector<MessageStore::MessageRow> one{row("after", "ann")};
    ASSERT_EQ(store->append(one), 1);
    store->waitForCheckpoints();
    // The bound is two 64-page marks of 4096-byte pages, 524288 bytes.
    EXPECT_LE(std::filesystem::file_size(path + "-wal"), 2u * 64 * 4096);
    store.reset();
    // Reopening shows that no restart of the log lost data: 250 batches of 20 plus one row make
    // 5001 messages.
    auto again = MessageStore::open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->history(ConversationType::C2C, "ann", 10000, std::nullopt).size(), 5001u);
}

TEST(MessageStoreTest, TheLogStartsOverWithoutAFlushOnTheStoresThread) {
    qvtest::FailingVfs vfs;  // outlives the store
    qvtest::TempDir dir("quenvox-im-store");
    MessageStore::Options options;
    options.checkpointPages = 16;
    auto store = MessageStore::open(dir.file("s.sqlite"), nullptr, options);
    ASSERT_NE(store, nullptr);
    // Lets the work that open started finish before counting, so only the syncs made during the
    // appends are compared.
    store->waitForCheckpoints();
    // Counts syncs of the -wal file made on the test's own thread. This count must not grow during
    // the appends, so any flush that restarting the log needs happens on the checkpointer's
    // thread.
    const int atOpen = vfs.syncsOnThisThread("-wal");
    for (int batch = 0; batch < 60; ++batch) {
        std::vector<MessageStore::MessageRow> rows;
        for (int i = 0; i < 10; ++i)
            rows.push_back(row("m" + std::to_string(batch * 10 + i), "ann"));
        ASSERT_EQ(store->append(rows), 10);
        store->waitForCheckpoints();  // the pause between deliveries
    }
    EXPECT_GT(store->backgroundCheckpoints(), 5u) << "the log started over now and then";
    EXPECT_EQ(vfs.syncsOnThisThread("-wal"), atOpen);
    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 1000, std::nullopt).size(), 600u);
}

TEST(MessageStoreTest, ABatchMovesEachConversationOnceInTheOrderOfItsLastMessage) {
    qvtest::TempDir dir("quenvox-im-store");
    auto store = MessageStore::open(dir.file("s.sqlite"));
    ASSERT_NE(store, nullptr);
    std::vector<MessageStore::MessageRow> first{row("a1", "ann"), row("b1", "bob"),
                                                row("c1", "cat")};
    ASSERT_EQ(store->append(first), 3);
    // cat leaves the list, and the own line c2 below must bring it back.
    ASSERT_TRUE(store->deleteConversation(ConversationType::C2C, "cat"));

    auto late = row("a3", "ann");
    late.time += 50;
    auto early = row("b2", "bob");
    early.time -= 50;
    // Each conversation's last row in this batch decides its place. ann's a3 is third, cat's c2
    // fourth, dan's d1 fifth and bob's b3 last, so the list reads bob, dan, cat, ann front first,
    // whatever the rows' times.
    std::vector<MessageStore::MessageRow> batch{row("a2", "ann"), early, late,
                                                row("c2", "cat", true), row("d1", "dan")};
    batch.push_back(row("b3", "bob"));
    ASSERT_EQ(store->append(batch), 6);
    EXPECT_EQ(listed(*store), (std::vector<std::string>{"1:bob", "1:dan", "1:cat", "1:ann"}));
    // ann counts a1, a2 and a3; bob counts b1, b2 and b3, the early time of b2 making no
    // difference to the count.
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "ann")->unread, 3);
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "bob")->unread, 3);
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "cat")->unread, 0)
        << "an own line revives the conversation without counting";
    // ann's last activity is a3's time, 50 later than the rest. bob's stays at the base time even
    // though b2 is 50 earlier.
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
    std::vector<MessageStore::MessageRow> rows;  // the last batch
    // Each call interleaves a room line and an ann row per index, so the reported ids show which
    // of the two kinds a batch dropped.
    auto group = [&](int from, int to, std::function<bool(int)> self = {}) {
        rows.clear();
        for (int i = from; i < to; ++i) {
            rows.push_back(line("g" + std::to_string(i), "room", self && self(i)));
            rows.push_back(row("c" + std::to_string(i), "ann"));
        }
        return store->append(rows);
    };
    // The ids of the batch's rows reported as stored.
    auto reported = [&] {
        std::vector<std::string> ids;
        for (const auto& r : rows) {
            if (r.seq != 0) ids.push_back(r.msgId);
        }
        return ids;
    };
    auto newest = [](int to, int n) {
        std::vector<std::string> ids;
        for (int i = to - 1; i >= to - n; --i) ids.push_back("g" + std::to_string(i));
        return ids;
    };
    auto roomUnread = [&] {
        return store->findConversation(ConversationType::Group, "room")->unread;
    };

    // Batches smaller and larger than the limit; every third line is the user's own. The
    // larger one lets its own five oldest lines go at once: they are not reported as stored.
    ASSERT_EQ(group(0, 4, [](int i) { return i % 3 == 0; }), 8);
    // g4..g18 are 15 new room lines and there are 15 ann rows. With g0..g3 already stored the room
    // keeps g9..g18, so 10 room lines plus 15 ann rows are reported: 25.
    ASSERT_EQ(group(4, 19, [](int i) { return i % 3 == 0; }), 25);
    EXPECT_EQ(idsOf(store->history(ConversationType::Group, "room", 100, std::nullopt)),
              newest(19, 10));
    std::vector<std::string> expected;
    for (int i = 4; i < 19; ++i) {
        if (i >= 9) expected.push_back("g" + std::to_string(i));
        expected.push_back("c" + std::to_string(i));
    }
    EXPECT_EQ(reported(), expected);
    // The seq written back into each reported row is the one the store keeps for that id.
    for (const auto& r : rows) {
        if (r.seq == 0) continue;
        EXPECT_EQ(store->findMessage(r.msgId)->seq, r.seq) << r.msgId;
    }
    // Of the kept lines g9..g18, the own ones are g9, g12, g15 and g18, which leaves six received
    // lines.
    EXPECT_EQ(roomUnread(), 6) << "lines that went stop counting; own lines never count";

    // Read up to g14: only the received lines after it count, and the count stays right while
    // lines on both sides of the mark go.
    ASSERT_TRUE(store->findMessage("g14"));
    // The mark is the seq of g14, a line the room still keeps.
    store->markRead(ConversationType::Group, "room", store->findMessage("g14")->seq);
    EXPECT_EQ(roomUnread(), 2);  // g16, g17 (g18 is own)
    ASSERT_EQ(group(19, 25), 12);
    EXPECT_EQ(idsOf(store->history(ConversationType::Group, "room", 100, std::nullopt)),
              newest(25, 10));
    EXPECT_EQ(roomUnread(), 8);  // g16, g17, g19 .. g24; g9 .. g14 went, all read
    ASSERT_EQ(group(25, 31), 12);
    EXPECT_EQ(roomUnread(), 10);  // g15 .. g20 went, four of them unread
    // g20 went with the oldest lines and can no longer be found by id.
    EXPECT_EQ(store->findMessage("g20"), std::nullopt);

    // ann got one row for each index 0..30: 31 rows, all kept and all unread.
    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 100, std::nullopt).size(), 31u);
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "ann")->unread, 31);
}

TEST(MessageStoreTest, ARoomsLinesPastItsLimitAreGoneFromEveryReadAndDeletedAChunkAtATime) {
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    MessageStore::Options options;
    options.groupLineLimit = 5;
    // Lines past the limit of 5 are deleted from the file only once 4 of them wait, so up to 3 can
    // stay in it unseen.
    options.groupDeleteChunk = 4;
    auto store = MessageStore::open(path, nullptr, options);
    ASSERT_NE(store, nullptr);

    std::vector<StoredLine> lines;  // every line stored, oldest first
    int64_t readSeq = 0;
    auto inFile = [&] { return rowsInFile(path, "room"); };
    // Every read sees the newest `limit` lines and nothing of the older ones.
    auto check = [&](size_t limit, const std::string& when) {
        SCOPED_TRACE(when);
        // Until the limit is reached, every line is kept.
        const size_t keep = std::min(lines.size(), limit);
        const Seen seen = seenOf(lines, keep, readSeq);
        EXPECT_EQ(idsOf(store->history(ConversationType::Group, "room", 100, std::nullopt)),
                  seen.newest);
        EXPECT_EQ(store->findConversation(ConversationType::Group, "room")->unread, seen.unread);
        for (size_t i = 0; i < lines.size(); ++i) {
            const StoredLine& l = lines[i];
            const bool kept = i >= lines.size() - keep;
            EXPECT_EQ(store->findMessage(l.id).has_value(), kept) << l.id;
            // Tried with no hint and with the line's own seq as hint, place must find a line only
            // while reads still show it.
            for (int64_t hint : {int64_t{0}, l.seq}) {
                auto placed = store->place(ConversationType::Group, "room", l.id, hint);
                EXPECT_EQ(placed.has_value(), kept) << l.id << " hint " << hint;
            }
        }
        if (keep > 1) {
            // A page before the oldest kept line is empty; before the newest, the rest.
            const StoredLine& oldest = lines[lines.size() - keep];
            // A page older than the oldest kept line is empty, even while gone lines are still in
            // the file.
            EXPECT_TRUE(store->history(ConversationType::Group, "room", 100, oldest.seq).empty());
            EXPECT_EQ(store->history(ConversationType::Group, "room", 100, lines.back().seq).size(),
                      keep - 1);
        }
    };
    auto add = [&](const std::string& id, bool own) {
        std::vector<MessageStore::MessageRow> one{line(id, "room", own)};
        ASSERT_EQ(store->append(one), 1) << id;
        lines.push_back({id, one[0].seq, own});
    };

    for (int n = 0; n < 30; ++n) {
        // Every fourth line is the user's own, starting with g0.
        add("g" + std::to_string(n), n % 4 == 0);
        if (n == 12) {
            // After g12 the mark goes to g10, the third newest line. From then on, unread counts
            // only the received lines after g10 that are still kept.
            readSeq = lines[lines.size() - 3].seq;
            store->markRead(ConversationType::Group, "room", readSeq);
        }
        check(5, "after g" + std::to_string(n));
        EXPECT_LE(inFile(), 5 + 3) << "at most a chunk less one waits to be deleted";
    }
    // A line that went but is still in the file is a repeat, not a new line.
    ASSERT_GT(inFile(), 5);
    // 25 lines went and 24 of them were deleted in six chunks of 4, so g24 (lines[size-6]) still
    // waits in the file.
    const std::string waiting = lines[lines.size() - 6].id;
    EXPECT_TRUE(store->holdsId(waiting));
    std::vector<MessageStore::MessageRow> again{line(waiting, "room")};
    // Its id is still held, so the repeat is refused instead of being stored as a new line.
    EXPECT_EQ(store->append(again), 0);
    check(5, "after a repeat of a line that went");

    // After a restart (with a larger limit) what went stays gone, and what waits is deleted with
    // the room's first new line.
    store.reset();
    options.groupLineLimit = 8;
    store = MessageStore::open(path, nullptr, options);
    ASSERT_NE(store, nullptr);
    // The model keeps only g25..g29, because the larger limit does not bring back lines that went.
    lines.erase(lines.begin(), lines.end() - 5);
    check(5, "after reopening");
    add("h0", false);
    // The first new line deletes the waiting g24, which leaves the five kept lines plus h0.
    EXPECT_EQ(inFile(), 6);
    for (int n = 1; n < 6; ++n) add("h" + std::to_string(n), false);
    check(8, "after growing to the larger limit");
    // g25, g26 and g27 now fall past the limit of 8 but, being fewer than a chunk, stay in the
    // file.
    EXPECT_EQ(inFile(), 8 + 3);
}

TEST(MessageStoreTest, RoomsAndAPrivateChatFollowAModelThroughMixedTraffic) {
    // Batches of every size over two rooms and a private chat, own lines, repeats, read marks
    // and restarts, against a model of what each read must see.
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    MessageStore::Options options;
    // A limit of 7 with chunks of 3 lets each room hold up to 2 unseen rows in the file.
    options.groupLineLimit = 7;
    options.groupDeleteChunk = 3;
    auto store = MessageStore::open(path, nullptr, options);
    ASSERT_NE(store, nullptr);

    struct Model {
        ConversationType type;
        std::vector<StoredLine> lines;  // stored, oldest first
        int64_t readSeq = 0;
        // A room shows at most its 7 newest lines; the private chat shows all of its lines.
        size_t keep() const {
            return type == ConversationType::Group ? std::min<size_t>(lines.size(), 7)
                                                   : lines.size();
        }
    };
    std::map<std::string, Model> models{{"room-0", {ConversationType::Group, {}}},
                                        {"room-1", {ConversationType::Group, {}}},
                                        {"ann", {ConversationType::C2C, {}}}};
    const std::vector<std::string> names{"room-0", "room-1", "ann"};
    // A fixed seed makes every run take the same steps, so a failing step can be replayed.
    std::mt19937 random(7);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        int64_t groupUnread = 0;
        for (const auto& [name, m] : models) {
            const Seen seen = seenOf(m.lines, m.keep(), m.readSeq);
            EXPECT_EQ(idsOf(store->history(m.type, name, 5000, std::nullopt)), seen.newest) << name;
            auto row = store->findConversation(m.type, name);
            EXPECT_EQ(row ? row->unread : 0, seen.unread) << name;
            if (m.type == ConversationType::Group) groupUnread += seen.unread;
            for (size_t i = 0; i < m.lines.size(); ++i) {
                EXPECT_EQ(store->findMessage(m.lines[i].id).has_value(),
                          i >= m.lines.size() - m.keep())
                    << m.lines[i].id;
            }
            if (m.type == ConversationType::Group) {
                // At most the 7 kept lines plus a chunk less one.
                EXPECT_LE(rowsInFile(path, name), 7 + 2) << name;
            }
        }
        // The group total must equal the sum of the two rooms' modelled counts.
        EXPECT_EQ(store->unreadTotal(ConversationType::Group), groupUnread);
    };

    int next = 0;
    for (int step = 0; step < 250; ++step) {
        // Of 20 outcomes, 15 append rows (the first 3 of them up to 20 rows, the rest up to 4), 3
        // set a read mark, and 2 reopen the store.
        const size_t action = pick(20);
        if (action < 15) {
            std::vector<MessageStore::MessageRow> rows;
            const size_t count = 1 + pick(action < 3 ? 20 : 4);
            for (size_t i = 0; i < count; ++i) {
                const std::string& name = names[pick(names.size())];
                const Model& m = models.at(name);
                // One new line in four is the user's own.
                const bool own = pick(4) == 0;
                if (m.keep() > 0 && pick(10) == 0) {
                    // A repeat of a line every read still sees.
                    rows.push_back(line(m.lines[m.lines.size() - 1 - pick(m.keep())].id, name));
                } else {
                    rows.push_back(line("x" + std::to_string(next++), name, own));
                }
                // line builds room lines, so rows for ann are retyped as one-to-one.
                rows.back().type = m.type;
            }
            // A room's lines of this batch that are not among its newest are not reported.
            std::map<std::string, size_t> newInBatch;
            // Counts, per conversation, the lines the model has not stored, so repeats are left
            // out of what must be reported.
            for (const auto& r : rows) {
                const auto& lines = models.at(r.receiver).lines;
                const bool repeat =
                    std::any_of(lines.begin(), lines.end(),
                                [&](const StoredLine& l) { return l.id == r.msgId; });
                if (!repeat) ++newInBatch[r.receiver];
            }
            const int stored = store->append(rows);
            ASSERT_GE(stored, 0);
            std::map<std::string, size_t> reported;
            for (const auto& r : rows) {
                if (r.seq == 0) continue;
                // Repeats come back with seq 0 and are skipped. Each reported row joins its model
                // with the seq the store gave it.
                models.at(r.receiver).lines.push_back({r.msgId, r.seq, r.self});
                ++reported[r.receiver];
            }
            for (const auto& [name, n] : newInBatch) {
                // A room reports at most its 7 newest lines, even when more than 7 new ones arrive
                // in one batch.
                const size_t expected =
                    models.at(name).type == ConversationType::Group ? std::min<size_t>(n, 7) : n;
                EXPECT_EQ(reported[name], expected) << name << " at step " << step;
            }
        } else if (action < 18) {
            const std::string& name = names[pick(names.size())];
            Model& m = models.at(name);
            if (m.keep() == 0) continue;
            if (pick(3) == 0) {
                // Giving no mark reads everything, so the model's mark moves to its newest line.
                store->markRead(m.type, name, std::nullopt);
                m.readSeq = m.lines.back().seq;
            } else {
                const StoredLine& upTo = m.lines[m.lines.size() - 1 - pick(m.keep())];
                store->markRead(m.type, name, upTo.seq);
                // The model keeps the larger mark, so a mark behind the current one must not bring
                // lines back into the unread count.
                m.readSeq = std::max(m.readSeq, upTo.seq);
            }
        } else {
            store.reset();
            // Reopening with the same options must give every read exactly what it gave before.
            store = MessageStore::open(path, nullptr, options);
            ASSERT_NE(store, nullptr);
        }
        check("step " + std::to_string(step));
        // Stops at the first failing step, since after it the model no longer matches the store.
        if (HasFailure()) return;
    }
}

TEST(MessageStoreTest, TheUnreadTotalIsTheSumOverTheListedConversations) {
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    auto store = MessageStore::open(path);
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
        // Rows go to peer-0..peer-6 by i mod 7 and are own when i mod 5 is 0. The room lines
        // alternate between room-0 and room-1.
        rows.push_back(row("p" + std::to_string(i), "peer-" + std::to_string(i % 7), i % 5 == 0));
        rows.push_back(line("r" + std::to_string(i), "room-" + std::to_string(i % 2)));
    }
    rows.push_back(row("s1", "syslogic"));
    ASSERT_EQ(store->append(rows), 121);
    // 60 private rows less 12 own ones leave 48, plus syslogic's one row: 49.
    EXPECT_EQ(store->unreadTotal(ConversationType::C2C), 49);
    // peer-0 gets i = 0, 7, ..., 56, nine rows of which 0 and 35 are own. Its seven unread rows
    // leave 48 - 7 once it and syslogic are left out.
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
    // Deleting peer-4 cleared its count, so only x1 counts after the revival.
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "peer-4")->unread, 1);
    EXPECT_EQ(store->unreadTotal(ConversationType::C2C, {"peer-4", "peer-4"}),
              walkedTotal(ConversationType::C2C, "peer-4"))
        << "a name given twice is left out once";

    // A trigger on the file refuses the row z, so the whole batch must fail, and neither y1 nor
    // the new peer-20 may count.
    qvtest::StoreProbe(path).exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON messages WHEN NEW.msg_id = 'z' BEGIN SELECT RAISE(ABORT, 'no'); END");
    std::vector<MessageStore::MessageRow> refused{row("y1", "peer-1"), row("y2", "peer-20"), row("z", "peer-2")};
    EXPECT_EQ(store->append(refused), -1);
    check("after a refused batch");
}

// The newest message alone is served from memory once read or written: it is the one the query
// gives, whatever came since (batches, own lines, a room trimmed to its limit, a deleted and
// revived conversation, a batch refused whole).
TEST(MessageStoreTest, TheNewestMessageFromMemoryIsTheOneTheQueryGives) {
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    MessageStore::Options options;
    options.groupLineLimit = 5;
    options.groupDeleteChunk = 2;
    auto store = MessageStore::open(path, nullptr, options);
    ASSERT_NE(store, nullptr);
    const std::vector<std::pair<ConversationType, std::string>> names = {
        {ConversationType::C2C, "ann"}, {ConversationType::C2C, "bob"}, {ConversationType::Group, "room"},
        {ConversationType::C2C, "nobody"}};
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        for (const auto& [type, name] : names) {
            // Twice: the first read may fill the memory, the second reads it.
            for (int i = 0; i < 2; ++i) {
                // A page of one is the newest message alone, which may come from memory. The page
                // of two comes from the query, and its first row is what memory must match.
                const auto newest = store->history(type, name, 1, std::nullopt);
                const auto queried = store->history(type, name, 2, std::nullopt);
                // nobody has no conversation, so both pages are empty.
                ASSERT_EQ(newest.size(), queried.empty() ? 0u : 1u) << name;
                if (newest.empty()) continue;
                EXPECT_EQ(newest[0].msgId, queried[0].msgId) << name;
                EXPECT_EQ(newest[0].seq, queried[0].seq) << name;
                EXPECT_EQ(newest[0].sender, queried[0].sender) << name;
                EXPECT_EQ(newest[0].self, queried[0].self) << name;
                EXPECT_EQ(newest[0].time, queried[0].time) << name;
                EXPECT_EQ(newest[0].elemsJson, queried[0].elemsJson) << name;
                EXPECT_EQ(newest[0].text, queried[0].text) << name;
                EXPECT_EQ(newest[0].receiver, name);
            }
        }
    };
    check("empty");
    std::vector<MessageStore::MessageRow> first{row("a1", "ann"), line("r1", "room"), row("b1", "bob"),
                                                row("a2", "ann", true)};
    ASSERT_EQ(store->append(first), 4);
    check("after the first batch");
    std::vector<MessageStore::MessageRow> room;
    // Ten room lines, every third one own, push the room past its limit of 5 in one batch, and ann
    // gets a3 in the same batch.
    for (int i = 2; i < 12; ++i) room.push_back(line("r" + std::to_string(i), "room", i % 3 == 0));
    room.push_back(row("a3", "ann"));
    ASSERT_GT(store->append(room), 0);
    check("after the room went past its limit");
    ASSERT_TRUE(store->deleteConversation(ConversationType::C2C, "bob"));
    check("after a delete");
    // b2 revives bob after the delete. a3 is already stored, so only b2 counts and ann's newest
    // stays a3.
    std::vector<MessageStore::MessageRow> again{row("b2", "bob"), row("a3", "ann")};
    ASSERT_EQ(store->append(again), 1);
    check("after a revival and a line stored before");
    qvtest::StoreProbe(path).exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON messages WHEN NEW.msg_id = 'z' BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The trigger refuses z, so a4 must not become ann's newest message in memory either.
    std::vector<MessageStore::MessageRow> refused{row("a4", "ann"), row("z", "bob")};
    EXPECT_EQ(store->append(refused), -1);
    check("after a refused batch");
}

TEST(MessageStoreTest, ABatchThatFailsHalfwayLeavesTheListAsTheTableHasIt) {
    const struct {
        const char* name;
        const char* trigger;
    } cases[] = {
        {"an insert refused",
         "CREATE TRIGGER refuse BEFORE INSERT ON messages WHEN NEW.msg_id = 'z2' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
        {"the last conversation update refused",
         "CREATE TRIGGER refuse BEFORE UPDATE OF unread ON conversations "
         "WHEN NEW.receiver = 'zed' BEGIN SELECT RAISE(ABORT, 'refused'); END"},
    };
    // The names compared between memory and table: a listed conversation, a deleted one, the one
    // the trigger targets, and one the batch would create.
    const std::vector<std::string> names = {"ann", "cat", "zed", "new"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir("quenvox-im-store");
        const std::string path = dir.file("s.sqlite");
        auto store = MessageStore::open(path);
        ASSERT_NE(store, nullptr);
        std::vector<MessageStore::MessageRow> first{row("a1", "ann"), row("a2", "ann"),
                                                    row("c1", "cat"), row("z1", "zed")};
        ASSERT_EQ(store->append(first), 4);
        ASSERT_TRUE(store->deleteConversation(ConversationType::C2C, "cat"));
        // The trigger is added through a separate connection after the first batch, so only the
        // next batch meets it.
        qvtest::StoreProbe(path).exec(c.trigger);

        // A new conversation, a deleted one revived, one more line for a listed one, and the
        // one the service refuses, in one batch.
        std::vector<MessageStore::MessageRow> batch{row("n1", "new"), row("c2", "cat"),
                                                    row("a3", "ann"), row("z2", "zed")};
        EXPECT_EQ(store->append(batch), -1);
        // No row of a failed batch is reported as stored.
        for (const auto& r : batch) EXPECT_EQ(r.seq, 0) << r.msgId;
        const auto after = inMemory(*store, names);
        EXPECT_EQ(after, inTable(path, names));
        // The state from before the batch: cat is still deleted with its earlier read mark, there
        // is no conversation for new, and the list reads zed then ann.
        EXPECT_EQ(after, (std::vector<std::string>{
                             "ann: unread 2, read 0, deleted 0", "cat: unread 0, read 3, deleted 1",
                             "zed: unread 1, read 0, deleted 0", "new: absent", "1:zed", "1:ann"}));
        store.reset();
        store = MessageStore::open(path);
        ASSERT_NE(store, nullptr);
        // Reopening reads the same state from the file, so memory was not ahead of it.
        EXPECT_EQ(inMemory(*store, names), after);

        // Once nothing refuses it, the same batch makes the conversation afresh.
        qvtest::StoreProbe(path).exec("DROP TRIGGER refuse");
        // The failed append left every seq at 0, so the same vector can be appended again.
        ASSERT_EQ(store->append(batch), 4);
        EXPECT_EQ(inMemory(*store, names), inTable(path, names));
        // Front first, by each conversation's last row in the batch: z2, a3, c2, n1.
        EXPECT_EQ(listed(*store), (std::vector<std::string>{"1:zed", "1:ann", "1:cat", "1:new"}));
        EXPECT_EQ(idsOf(store->history(ConversationType::C2C, "new", 5, std::nullopt)),
                  std::vector<std::string>{"n1"});
    }
}

TEST(MessageStoreTest, AReadMarkTheDiskRefusesLeavesTheCountsAsTheyWere) {
    qvtest::FailingVfs vfs;  // outlives the store
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    auto store = MessageStore::open(path);
    ASSERT_NE(store, nullptr);
    std::vector<MessageStore::MessageRow> rows{row("a1", "ann"), row("a2", "ann"),
                                               row("a3", "ann")};
    ASSERT_EQ(store->append(rows), 3);
    const std::vector<std::string> ann = {"ann"};
    const auto unchanged = inMemory(*store, ann);

    const std::optional<int64_t> marks[] = {std::nullopt, rows[1].seq};
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark ? "up to a line" : "everything");
        // Writes to the log fail only around the mark, so the mark's transaction is refused.
        vfs.failWritesTo("-wal");
        store->markRead(ConversationType::C2C, "ann", mark);
        vfs.stopFailing();
        EXPECT_EQ(inMemory(*store, ann), unchanged);
        EXPECT_EQ(inTable(path, ann), unchanged);
    }
    // Once writes succeed again, marking up to a2 leaves a3 unread.
    store->markRead(ConversationType::C2C, "ann", rows[1].seq);
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "ann")->unread, 1);
    EXPECT_EQ(inMemory(*store, ann), inTable(path, ann));
}

TEST(MessageStoreTest, DamageOpenDoesNotReadIsFoundInUseAndTheFileMovedAsideAtTheNextOpen) {
    const struct {
        const char* name;
        std::function<void(MessageStore&)> use;
    } cases[] = {
        {"a write",
         [](MessageStore& store) {
             std::vector<MessageStore::MessageRow> rows{row("late", "bob")};
             EXPECT_EQ(store.append(rows), -1);
         }},
        // Off the main loop, without a statement of the store's meeting the damage.
        {"the check after open", [](MessageStore& store) { store.waitForCheckpoints(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir("quenvox-im-store");
        const std::string path = dir.file("im/s.sqlite");
        // 3000 rows from ann are written and the store closed before the index is damaged.
        fill(path, 3000);
        // The damaged index is the one SQLite builds for the UNIQUE msg_id column. Opening does
        // not read it, so the damage is met only when a write or the check run after open reaches
        // it.
        qvtest::StoreProbe::damageIndex(path, kMessageIdIndex);
        // Keeps the damaged bytes, to check later that moving the file aside did not change them.
        const auto damaged = foundation::FileUtil::readFile(path);

        std::string error;
        auto store = MessageStore::open(path, &error);
        ASSERT_NE(store, nullptr) << error;
        // Counting conversations does not touch the damaged index, so at first the store looks
        // sound.
        EXPECT_EQ(store->conversationCount(), 1) << "opening reads no index";
        c.use(*store);
        // The damage is only recorded here; the next open is what moves the file aside.
        EXPECT_TRUE(store->damaged());
        store.reset();

        auto next = MessageStore::open(path, &error);
        ASSERT_NE(next, nullptr) << error;
        EXPECT_EQ(next->conversationCount(), 0);
        EXPECT_EQ(foundation::FileUtil::readFile(path + ".corrupt"), damaged);
        // The kept copy gives group and others no access.
        EXPECT_EQ(modeOf(path + ".corrupt") & 0077, 0u);
        std::vector<MessageStore::MessageRow> rows{row("fresh", "bob")};
        EXPECT_EQ(next->append(rows), 1);
        // The check after open runs on the new file too, and must find nothing.
        next->waitForCheckpoints();
        EXPECT_FALSE(next->damaged());
        next.reset();
        EXPECT_EQ(MessageStore::open(path)->conversationCount(), 1) << "the new file is kept";
    }
}

TEST(MessageStoreTest, AnythingButAFileAtTheStorePathIsMovedAsideAndAFreshStoreStarted) {
    const struct {
        const char* name;
        std::function<void(const std::string& path, const std::string& elsewhere)> make;
        mode_t type;
    } cases[] = {
        {"a folder",
         [](const std::string& path, const std::string&) {
             ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
             ASSERT_TRUE(foundation::FileUtil::writeFile(path + "/inside", "x"));
         },
         S_IFDIR},
        {"a named pipe",
         [](const std::string& path, const std::string&) {
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         S_IFIFO},
        {"a link to a file elsewhere",
         [](const std::string& path, const std::string& elsewhere) {
             ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
         },
         S_IFLNK},
        {"a link to nothing",
         [](const std::string& path, const std::string& elsewhere) {
             ASSERT_EQ(::symlink((elsewhere + "-missing").c_str(), path.c_str()), 0);
         },
         S_IFLNK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir("quenvox-im-store");
        // A regular file that the links point at, or just past. It must come through unchanged.
        const std::string elsewhere = dir.write("elsewhere.txt", "not a store");
        ASSERT_TRUE(foundation::FileUtil::createDirectories(dir.file("im"), 0700));
        const std::string path = dir.file("im/s.sqlite");
        c.make(path, elsewhere);

        std::string error;
        auto store = MessageStore::open(path, &error);
        ASSERT_NE(store, nullptr) << error;
        std::vector<MessageStore::MessageRow> rows{row("fresh", "bob")};
        EXPECT_EQ(store->append(rows), 1);
        struct stat aside {};
        // lstat looks at the moved entry itself, so a link is seen as a link, not as whatever it
        // points to.
        ASSERT_EQ(::lstat((path + ".corrupt").c_str(), &aside), 0);
        EXPECT_EQ(aside.st_mode & S_IFMT, c.type);
        // A regular file, the fresh store, now stands at the path.
        EXPECT_TRUE(foundation::FileUtil::isRegularFile(path));
        EXPECT_EQ(foundation::FileUtil::readFile(elsewhere), "not a store");
    }
}

// Writes a store file the way an earlier version left it and opens it (null when either
// fails).
std::unique_ptr<MessageStore> openOldStore(const std::string& path, const char* sql) {
    // Writes the old tables through a plain sqlite3 connection, which is closed before
    // MessageStore opens the file.
    sqlite3* db = nullptr;
    const bool written = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                         sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    EXPECT_TRUE(written) << sqlite3_errmsg(db);
    sqlite3_close(db);
    return written ? MessageStore::open(path) : nullptr;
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
    auto store = openOldStore(path, kVersion1);
    ASSERT_NE(store, nullptr);
    // The higher sort_key comes first, so room (2) is listed before ann (1).
    EXPECT_EQ(listed(*store), (std::vector<std::string>{"2:room", "1:ann"}));
    auto ann = store->history(ConversationType::C2C, "ann", 10, std::nullopt);
    ASSERT_EQ(idsOf(ann), (std::vector<std::string>{"a2", "a1"}));
    // Old rows keep their elements as JSON and have no text.
    EXPECT_EQ(ann[1].elemsJson, "[{\"type\":\"text\",\"text\":\"hi\"}]");
    EXPECT_EQ(ann[1].text, std::nullopt);
    // ann's read_seq of 1 leaves only a2 unread.
    EXPECT_EQ(store->findConversation(ConversationType::C2C, "ann")->unread, 1);
    EXPECT_TRUE(store->isBlocked("troll"));

    // The room's old lines go once new ones arrive, a bounded number per batch.
    std::vector<MessageStore::MessageRow> one{line("new", "room")};
    ASSERT_EQ(store->append(one), 1);
    // With default options the room now shows 1000 lines: its 1200 old ones plus the new one, cut
    // down to the newest.
    EXPECT_EQ(store->history(ConversationType::Group, "room", 5000, std::nullopt).size(), 1000u);
    // The old file's read_seq of 0 leaves every kept line unread, 999 old ones and the new one.
    EXPECT_EQ(store->findConversation(ConversationType::Group, "room")->unread, 1000);
    EXPECT_EQ(store->history(ConversationType::Group, "room", 1, std::nullopt)[0].text, "new");
}

// The second version's tables: a room at its limit, the last two of its lines unread.
constexpr const char* kVersion2 = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE conversations(id INTEGER PRIMARY KEY, type INTEGER NOT NULL, receiver TEXT NOT NULL,
    last_activity REAL NOT NULL DEFAULT 0, unread INTEGER NOT NULL DEFAULT 0,
    read_seq INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0,
    sort_key INTEGER NOT NULL, message_count INTEGER NOT NULL DEFAULT 0, UNIQUE(type, receiver));
CREATE TABLE messages(seq INTEGER PRIMARY KEY, msg_id TEXT NOT NULL UNIQUE,
    conversation INTEGER NOT NULL REFERENCES conversations(id), sender TEXT NOT NULL,
    time REAL NOT NULL, is_self INTEGER NOT NULL, elems TEXT NOT NULL, text TEXT);
CREATE INDEX messages_by_conversation ON messages(conversation, seq);
CREATE TABLE black_list(position INTEGER PRIMARY KEY, peer TEXT NOT NULL UNIQUE);
INSERT INTO conversations VALUES(1, 2, 'room', 0, 2, 998, 0, 1, 1000);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
    INSERT INTO messages SELECT i, 'g' || i, 1, 'sam', 0, 0, '', 'line ' || i FROM n;
PRAGMA user_version=2;
)sql";

TEST(MessageStoreTest, AStoreOfTheSecondVersionIsUpgradedInPlace) {
    qvtest::TempDir dir("quenvox-im-store");
    const std::string path = dir.file("s.sqlite");
    auto store = openOldStore(path, kVersion2);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->history(ConversationType::Group, "room", 5000, std::nullopt).size(), 1000u);
    // read_seq 998 leaves g999 and g1000 unread, matching the stored count.
    EXPECT_EQ(store->findConversation(ConversationType::Group, "room")->unread, 2);
    std::vector<MessageStore::MessageRow> one{line("new", "room")};
    ASSERT_EQ(store->append(one), 1);
    auto kept = store->history(ConversationType::Group, "room", 5000, std::nullopt);
    ASSERT_EQ(kept.size(), 1000u);
    EXPECT_EQ(kept.front().msgId, "new");
    // g1 is the line the new one pushed out, so g2 is now the oldest kept.
    EXPECT_EQ(kept.back().msgId, "g2");
    EXPECT_EQ(store->findConversation(ConversationType::Group, "room")->unread, 3);
    // The pushed-out row is already gone from the file instead of waiting for a chunk.
    EXPECT_EQ(qvtest::StoreProbe(path).rows("SELECT COUNT(*) FROM messages")[0][0], "1000");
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
        // The checkpoint moves the rows into the main file, so its bytes are a real store more
        // than 100000 bytes long.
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
        // A fresh, empty store took the old file's place.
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
    // Marks the file with user_version 99, newer than any version the store knows.
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE t(x); PRAGMA user_version=99;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    std::string error;
    EXPECT_EQ(MessageStore::open(path, &error), nullptr);
    EXPECT_NE(error.find("newer version"), std::string::npos) << error;
    // A newer file is refused, not moved aside, so it stays where it is.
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
    // An empty rollback journal, so all four kinds of file are present to be tightened.
    dir.write("im/s.sqlite-journal", "");
    // Folder mode 0755 and file mode 0644 give group and others read access.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        ASSERT_EQ(::chmod((path + suffix).c_str(), 0644), 0) << suffix;

    auto store = MessageStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(modeOf(folder), 0700u);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_EQ(modeOf(path + suffix), 0600u) << suffix;
    // Tightening the modes left the data readable.
    EXPECT_EQ(store->history(ConversationType::C2C, "ann", 5, std::nullopt).size(), 1u);
}

class StoreFailureTest : public ImFixture {};

TEST_F(StoreFailureTest, LoginFailsWhenTheStoreCannotBeOpened) {
    // The data folder is a plain file, so no store can be made under it.
    std::string blocked = dir.write("not-a-folder", "x");
    im::ImClient client(service, blocked);
    int code = 0;
    // Only a failure callback is given, and code records its code.
    client.login({1, "a", "1", "me", "sig"}, {}, [&](int c, const std::string&) { code = c; });
    runUntilIdle();
    EXPECT_EQ(code, im::ImError::kStoreFailure);
    EXPECT_EQ(client.getLoginUser(), "");
    EXPECT_FALSE(service->isLoggedIn("me")) << "the session opened for the login was ended";
}

TEST_F(StoreFailureTest, DamageFoundInUseCostsNoDeliveryNoSendAndNoLaterSession) {
    const struct {
        const char* name;
        bool deliveryFirst;  // else the send meets the damage first
        std::vector<std::string> order;
    } cases[] = {
        {"a delivery first", true, {"1:ann", "1:bob"}},
        {"a send first", false, {"1:bob", "1:ann"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir device("quenvox-im-device");
        im::ImClient client(service, device.path());
        auto listener = std::make_shared<RecordingListener>();
        client.setMessageListener(listener);
        signIn(client, "me");
        im::ImTestControls controls(client);
        // 3000 lines from ann fill the store before its index is damaged.
        for (int batch = 0; batch < 6; ++batch) {
            std::vector<im::ImTestControls::Incoming> lines;
            for (int i = 0; i < 500; ++i)
                lines.push_back({"ann", ConversationType::C2C, "", text("old")});
            controls.injectBatch(lines);
        }
        const std::string path = client.currentStorePath();
        // The logout closes the store so that the index can be damaged in the file.
        client.logout({}, {});
        runUntilIdle();
        qvtest::StoreProbe::damageIndex(path, kMessageIdIndex);

        signIn(client, "me");
        // The handle is taken before the damage is found, and the send below must still work
        // through it.
        auto ann = client.getConversation(ConversationType::C2C, "ann");
        ASSERT_TRUE(ann);
        listener->batches.clear();
        auto deliver = [&] {
            controls.injectIncoming("bob", ConversationType::C2C, "", text("after the damage"));
            runUntilIdle();
            EXPECT_EQ(textsOf(listener->all()), std::vector<std::string>{"after the damage"});
        };
        auto send = [&] {
            EXPECT_EQ(sendAndRun(ann, textMessage("mine")), 0) << "a handle from before works";
        };
        if (c.deliveryFirst) {
            deliver();
            send();
        } else {
            send();
            deliver();
        }
        // Whichever came first found the damage and moved the file aside, and both still went
        // through on the fresh store.
        EXPECT_TRUE(foundation::FileUtil::isRegularFile(path + ".corrupt"));
        EXPECT_EQ(client.getConversation(ConversationType::C2C, "bob")->getUnReadMessageNum(), 1);
        // ann's old lines went with the damaged file, so only the new send remains.
        EXPECT_EQ(textsOf(ann->getLastMessages(5)), std::vector<std::string>{"mine"});

        // The next session opens the new file as it was left.
        client.logout({}, {});
        runUntilIdle();
        signIn(client, "me");
        // The later of the send and the delivery is at the front of the list.
        EXPECT_EQ(order(client), c.order);
        EXPECT_EQ(client.getConversation(ConversationType::C2C, "bob")->getUnReadMessageNum(), 1);
        client.logout({}, {});
        runUntilIdle();
    }
}

TEST_F(StoreFailureTest, AnUnreadableStoreNoLongerKeepsTheUserOutOfIm) {
    const std::string path = im::ImClient::storePath(dir.path(), "me");
    // Makes the path relative to dir by cutting off the directory and its slash.
    dir.write(path.substr(dir.path().size() + 1), "a file that was cut short or overwritten");
    auto client = makeClient();
    signIn(*client, "me");
    EXPECT_EQ(client->currentStorePath(), path);
    EXPECT_EQ(client->getConversationCount(), 0);
    im::ImTestControls(*client).injectIncoming("ann", ConversationType::C2C, "", text("hello"));
    // The fresh store takes deliveries, while the bad file sits aside as .corrupt.
    EXPECT_EQ(client->getConversation(ConversationType::C2C, "ann")->getUnReadMessageNum(), 1);
    EXPECT_TRUE(foundation::FileUtil::isRegularFile(path + ".corrupt"));
}

}  // namespace
