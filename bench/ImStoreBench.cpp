// The IM client's local store.
//
// - Ingest: 100,000 messages into one user's store in batches of 1,000 (one transaction each),
//   as messages per second, with the database's size and the write-ahead log's size right after
//   the run (the background checkpointer cannot catch up while writes come back to back) and
//   once it has caught up and the log has started over.
// - History page: a 20-message page before an anchor (the anchor lookup, the indexed page read
//   and the elements of each message), for chat lines kept in the store's text form and, as the
//   reference, the same lines kept as element JSON (every line parsed on every read).
// - Conversation walk over 5,000 conversations (count, then every index, adding up the unread
//   counts), after a change so the list is read afresh; the reference is the same walk with one
//   "LIMIT 1 OFFSET k" query per index. The unread total as one query. The walk the app makes
//   through the client (count, conversation by index, its unread count).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ProcessMeasures.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "im/Conversation.h"
#include "im/ElemCodec.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "im/LocalImService.h"
#include "im/MessageStore.h"
#include "im/TextElem.h"
#include "support/TempDir.h"

namespace {

using im::ConversationType;
using im::ElemCodec;
using im::MessageStore;

constexpr int kMessages = 100000;
constexpr int kBatch = 1000;
constexpr int kConversations = 50;
constexpr int kWalkConversations = 5000;

// One received room-style line: a text element carrying a small JSON record.
std::vector<std::shared_ptr<im::Elem>> sampleElems() {
    return {im::TextElem::make(
        R"({"type":2,"userId":"10086","name":"viewer","avatar":"http://127.0.0.1/a.jpg","msg":"hello there"})")};
}

// Rows as the client stores them (`asJson`: in the element JSON kept before the text form).
std::vector<MessageStore::MessageRow> makeBatch(int first, int count, bool asJson = false) {
    static const auto stored = ElemCodec::toStored(sampleElems());
    static const std::string json = ElemCodec::encode(sampleElems());
    std::vector<MessageStore::MessageRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = first; i < first + count; ++i) {
        std::string peer = "peer-" + std::to_string(i % kConversations);
        rows.push_back({"msg-" + std::to_string(i), ConversationType::C2C, peer, peer,
                        1767225600.0 + i, 0, false, asJson ? json : stored.json,
                        asJson ? std::nullopt : stored.text});
    }
    return rows;
}

// Fills a fresh store with kMessages messages; returns the number stored.
int ingest(MessageStore& store, bool asJson = false) {
    int stored = 0;
    for (int first = 0; first < kMessages; first += kBatch) {
        auto batch = makeBatch(first, kBatch, asJson);
        stored += store.append(batch);
    }
    return stored;
}

void BM_ImStoreIngest100k(benchmark::State& state) {
    int64_t total = 0;
    double dbMegabytes = 0;
    double walMegabytes = 0;
    double walSettled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<qvtest::TempDir>("quenvox-im-bench");
        const std::string path = dir->file("bench.sqlite");
        auto store = MessageStore::open(path);
        if (!store) {
            state.SkipWithError("cannot open the store");
            return;
        }
        state.ResumeTiming();
        int stored = ingest(*store);
        state.PauseTiming();
        if (stored != kMessages) state.SkipWithError("not every message was stored");
        total += stored;
        dbMegabytes = qvbench::megabytes(path);
        walMegabytes = qvbench::megabytes(path + "-wal");
        // The pause after the burst: the checkpointer catches up, the next write starts the log
        // over and cuts it down.
        store->waitForCheckpoints();
        auto one = makeBatch(kMessages, 1);
        store->append(one);
        store->waitForCheckpoints();
        walSettled = qvbench::megabytes(path + "-wal");
        store.reset();
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["msgs_per_s"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.counters["db_MB"] = dbMegabytes;
    state.counters["wal_MB"] = walMegabytes;
    state.counters["wal_MB_settled"] = walSettled;
    state.SetItemsProcessed(total);
}
BENCHMARK(BM_ImStoreIngest100k)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the same rows inserted straight into a database of the same tables and
// indexes, batch by batch, with no conversation updates and no checkpoints: the floor SQLite
// sets on this machine.
void BM_ImStoreIngest100kPlainSqlite(benchmark::State& state) {
    int64_t total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qvtest::TempDir dir("quenvox-im-bench");
        {
            auto store = MessageStore::open(dir.file("bench.sqlite"));
            if (!store) {
                state.SkipWithError("cannot open the store");
                return;
            }
        }
        sqlite3* db = nullptr;
        sqlite3_stmt* insert = nullptr;
        sqlite3_open_v2(dir.file("bench.sqlite").c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db,
                     "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; "
                     "INSERT INTO conversations(id, type, receiver, sort_key) "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                     "SELECT i, 1, 'peer-' || (i - 1), i FROM n;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT OR IGNORE INTO messages(msg_id, conversation, sender, time, "
                           "is_self, elems, text) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           -1, &insert, nullptr);
        state.ResumeTiming();
        for (int first = 0; first < kMessages; first += kBatch) {
            auto batch = makeBatch(first, kBatch);
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (size_t i = 0; i < batch.size(); ++i) {
                const auto& row = batch[i];
                sqlite3_bind_text(insert, 1, row.msgId.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int64(insert, 2, 1 + (first + static_cast<int>(i)) % kConversations);
                sqlite3_bind_text(insert, 3, row.sender.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_double(insert, 4, row.time);
                sqlite3_bind_int(insert, 5, 0);
                sqlite3_bind_text(insert, 6, "", 0, SQLITE_STATIC);
                sqlite3_bind_text(insert, 7, row.text->c_str(), -1, SQLITE_STATIC);
                if (sqlite3_step(insert) == SQLITE_DONE) ++total;
                sqlite3_reset(insert);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        state.PauseTiming();
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["msgs_per_s"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(total);
}
BENCHMARK(BM_ImStoreIngest100kPlainSqlite)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// range(0): 0 = lines in the text form, 1 = lines as element JSON (the reference).
void BM_ImStoreHistoryPage(benchmark::State& state) {
    const bool asJson = state.range(0) == 1;
    qvtest::TempDir dir("quenvox-im-bench");
    auto store = MessageStore::open(dir.file("bench.sqlite"));
    if (!store || ingest(*store, asJson) != kMessages) {
        state.SkipWithError("cannot fill the store");
        return;
    }
    store->waitForCheckpoints();
    // Anchors spread over one conversation's 2,000 messages, newest to oldest, each known by
    // its id and the position it was read with, as the last message of an earlier page is.
    std::vector<std::pair<std::string, int64_t>> anchors;
    for (int i = kMessages - kConversations; i >= 0; i -= 997 * kConversations / 10) {
        std::string id = "msg-" + std::to_string(i - i % kConversations);
        anchors.emplace_back(id, store->findMessage(id)->seq);
    }
    const std::string peer = "peer-0";
    size_t next = 0;
    int64_t pages = 0;
    for (auto _ : state) {
        const auto& [anchorId, anchorSeq] = anchors[next++ % anchors.size()];
        auto anchor = store->place(ConversationType::C2C, peer, anchorId, anchorSeq);
        auto rows = store->history(ConversationType::C2C, peer, 20, anchor->seq);
        size_t elems = 0;
        for (const auto& row : rows) elems += ElemCodec::fromStored(row.elemsJson, row.text).size();
        benchmark::DoNotOptimize(elems);
        ++pages;
    }
    state.SetItemsProcessed(pages);
    state.SetLabel(asJson ? "20 of 100,000 stored, as element JSON (reference)"
                          : "20 of 100,000 stored");
}
BENCHMARK(BM_ImStoreHistoryPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// A store with kWalkConversations one-to-one conversations, a few messages each, some unread.
std::unique_ptr<MessageStore> walkStore(const qvtest::TempDir& dir) {
    auto store = MessageStore::open(dir.file("walk.sqlite"));
    if (!store) return nullptr;
    std::vector<MessageStore::MessageRow> rows;
    for (int i = 0; i < kWalkConversations * 3; ++i) {
        std::string peer = "peer-" + std::to_string(i % kWalkConversations);
        rows.push_back({"m-" + std::to_string(i), ConversationType::C2C, peer,
                        i % 4 == 0 ? "me" : peer, 1767225600.0 + i, 0, i % 4 == 0, "",
                        std::string("hello")});
    }
    if (store->append(rows) != kWalkConversations * 3) return nullptr;
    store->waitForCheckpoints();
    return store;
}

// walkStore, or null with the benchmark skipped.
std::unique_ptr<MessageStore> walkStoreOrSkip(benchmark::State& state, const qvtest::TempDir& dir) {
    auto store = walkStore(dir);
    if (!store) state.SkipWithError("cannot fill the store");
    return store;
}

void BM_ImConversationWalk(benchmark::State& state) {
    qvtest::TempDir dir("quenvox-im-bench");
    auto store = walkStoreOrSkip(state, dir);
    if (!store) return;
    int64_t sum = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A change between two walks (a read mark), so every walk reads the list afresh.
        store->markRead(ConversationType::C2C, "peer-" + std::to_string(n++ % kWalkConversations),
                        std::nullopt);
        state.ResumeTiming();
        for (int64_t i = 0; i < store->conversationCount(); ++i)
            sum += store->conversationAt(i)->unread;
    }
    benchmark::DoNotOptimize(sum);
    state.SetLabel("5,000 conversations, read afresh");
}
BENCHMARK(BM_ImConversationWalk)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The reference: one "LIMIT 1 OFFSET k" query per index over the same database, with the
// ordering index such a walk had.
void BM_ImConversationWalkByOffset(benchmark::State& state) {
    qvtest::TempDir dir("quenvox-im-bench");
    auto store = walkStore(dir);
    sqlite3* db = nullptr;
    sqlite3_stmt* at = nullptr;
    if (!store || sqlite3_open(dir.file("walk.sqlite").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE INDEX by_order ON conversations(deleted, sort_key)", nullptr,
                     nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "SELECT type, receiver, unread FROM conversations WHERE deleted = 0 "
                           "ORDER BY sort_key DESC LIMIT 1 OFFSET ?1",
                           -1, &at, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the store");
        sqlite3_close(db);
        return;
    }
    int64_t sum = 0;
    for (auto _ : state) {
        for (int k = 0; k < kWalkConversations; ++k) {
            sqlite3_bind_int(at, 1, k);
            if (sqlite3_step(at) == SQLITE_ROW) sum += sqlite3_column_int64(at, 2);
            sqlite3_reset(at);
        }
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(at);
    sqlite3_close(db);
    state.SetLabel("5,000 conversations, reference");
}
BENCHMARK(BM_ImConversationWalkByOffset)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_ImUnreadTotal(benchmark::State& state) {
    qvtest::TempDir dir("quenvox-im-bench");
    auto store = walkStoreOrSkip(state, dir);
    if (!store) return;
    int64_t sum = 0;
    for (auto _ : state) sum += store->unreadTotal(ConversationType::C2C, {"syslogic"});
    benchmark::DoNotOptimize(sum);
    state.SetLabel("5,000 conversations");
}
BENCHMARK(BM_ImUnreadTotal)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// The app's walk through the client: count, every conversation by index, its unread count.
void BM_ImClientConversationWalk(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::VirtualClock>());
    auto& loop = foundation::RunLoop::main();
    qvtest::TempDir dir("quenvox-im-bench");
    auto service = std::make_shared<im::LocalImService>();
    im::ImClient client(service, dir.path());
    bool signedIn = false;
    client.login({1400000000, "36862", "1400000000", "me", "sig"}, [&] { signedIn = true; }, {});
    loop.runUntilIdle();
    if (!signedIn) {
        state.SkipWithError("login failed");
        return;
    }
    im::ImTestControls controls(client);
    std::vector<im::ImTestControls::Incoming> batch;
    for (int i = 0; i < kWalkConversations; ++i)
        batch.push_back({"peer-" + std::to_string(i),
                         ConversationType::C2C,
                         "",
                         {im::TextElem::make("hello")}});
    controls.injectBatch(batch);
    loop.runUntilIdle();
    int64_t sum = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        client.getConversation(ConversationType::C2C, "peer-" + std::to_string(n++ % 100))
            ->setReadMessage();
        state.ResumeTiming();
        const int64_t count = client.getConversationCount();
        for (int64_t i = 0; i < count; ++i) {
            auto conversation = client.getConversationByIndex(i);
            if (conversation->getType() == ConversationType::C2C &&
                conversation->getReceiver() != "syslogic")
                sum += conversation->getUnReadMessageNum();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetLabel("5,000 conversations, read afresh");
}
BENCHMARK(BM_ImClientConversationWalk)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
