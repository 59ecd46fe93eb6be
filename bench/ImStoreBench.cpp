// The IM client's local store: ingesting 100,000 messages into one user's store in batches of
// 1,000 (one transaction each), reported as messages per second together with the sizes of the
// database and of its write-ahead log afterwards (the log should stay near the automatic
// checkpoint's size, not grow with the data); and opening a 20-message history page before an
// anchor (the anchor lookup, the indexed page read and decoding the elements).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "im/ElemCodec.h"
#include "im/MessageStore.h"
#include "im/TextElem.h"
#include "support/TempDir.h"

namespace {

using im::ConversationType;
using im::MessageStore;

constexpr int kMessages = 100000;
constexpr int kBatch = 1000;
constexpr int kConversations = 50;

// One received room-style line: a text element carrying a small JSON record.
std::vector<MessageStore::MessageRow> makeBatch(int first, int count, const std::string& elems) {
    std::vector<MessageStore::MessageRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = first; i < first + count; ++i) {
        std::string peer = "peer-" + std::to_string(i % kConversations);
        rows.push_back({"msg-" + std::to_string(i), ConversationType::C2C, peer, peer,
                        1767225600.0 + i, 0, false, elems});
    }
    return rows;
}

std::string sampleElems() {
    return im::ElemCodec::encode({im::TextElem::make(
        R"({"type":2,"userId":"10086","name":"viewer","avatar":"http://127.0.0.1/a.jpg","msg":"hello there"})")});
}

// The size of a file in MB, 0 when it does not exist.
double megabytes(const std::string& path) {
    std::error_code error;
    auto bytes = std::filesystem::file_size(path, error);
    return error ? 0.0 : static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Fills a fresh store with kMessages messages; returns the number stored.
int ingest(MessageStore& store, const std::string& elems) {
    int stored = 0;
    for (int first = 0; first < kMessages; first += kBatch) {
        auto batch = makeBatch(first, kBatch, elems);
        stored += store.append(batch);
    }
    return stored;
}

void BM_ImStoreIngest100k(benchmark::State& state) {
    const std::string elems = sampleElems();
    int64_t total = 0;
    double dbMegabytes = 0;
    double walMegabytes = 0;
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
        int stored = ingest(*store, elems);
        state.PauseTiming();
        if (stored != kMessages) state.SkipWithError("not every message was stored");
        total += stored;
        dbMegabytes = megabytes(path);
        walMegabytes = megabytes(path + "-wal");
        store.reset();
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["msgs_per_s"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.counters["db_MB"] = dbMegabytes;
    state.counters["wal_MB"] = walMegabytes;
    state.SetItemsProcessed(total);
}
BENCHMARK(BM_ImStoreIngest100k)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImStoreHistoryPage(benchmark::State& state) {
    qvtest::TempDir dir("quenvox-im-bench");
    auto store = MessageStore::open(dir.file("bench.sqlite"));
    if (!store || ingest(*store, sampleElems()) != kMessages) {
        state.SkipWithError("cannot fill the store");
        return;
    }
    // Anchors spread over one conversation's 2,000 messages, newest to oldest.
    std::vector<std::string> anchors;
    for (int i = kMessages - kConversations; i >= 0; i -= 997 * kConversations / 10) {
        anchors.push_back("msg-" + std::to_string(i - i % kConversations));
    }
    size_t next = 0;
    int64_t pages = 0;
    for (auto _ : state) {
        const std::string& anchorId = anchors[next++ % anchors.size()];
        auto anchor = store->findMessage(anchorId);
        auto rows = store->history(anchor->type, anchor->receiver, 20, anchor->seq);
        size_t elems = 0;
        for (const auto& row : rows) elems += im::ElemCodec::decode(row.elemsJson).size();
        benchmark::DoNotOptimize(elems);
        ++pages;
    }
    state.SetItemsProcessed(pages);
    state.SetLabel("20-message page of 100,000 stored");
}
BENCHMARK(BM_ImStoreHistoryPage)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

}  // namespace
