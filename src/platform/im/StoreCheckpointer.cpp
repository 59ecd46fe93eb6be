#include "im/StoreCheckpointer.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/Log.h"
#include "im/StoreFiles.h"

namespace im {

struct StoreCheckpointer::State {
    std::string path;
    sqlite3* db = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    uint64_t requested = 0;  // requests made
    uint64_t served = 0;     // requests answered by a finished run
    bool stopping = false;
    // Set with `stopping`; a running check looks at it (through the progress handler) and
    // ends early.
    std::atomic<bool> cancel{false};
    std::atomic<uint64_t> completed{0};
    std::atomic<bool> damaged{false};
    std::thread thread;

    void noteDamage(const std::string& why) {
        if (damaged.exchange(true)) return;
        QV_LOGF("im store: %@ is damaged (%@); it will be moved aside", path, why);
        StoreFiles::markDamaged(path);
    }

    // SQLite's quick check of the whole file: every page and the structure of every table and
    // index, without matching each index against its table.
    void check() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const std::string text = answer ? answer : "";
            if (text != "ok") noteDamage("the check found: " + text);
        } else if (StoreFiles::isDamage(rc)) {
            noteDamage(sqlite3_errmsg(db));
        }
        sqlite3_finalize(stmt);
    }

    // Starts the log over once everything in it has been copied: a write of its own (the
    // schema version written back unchanged) is the first in the new log, so the flush of the
    // log's new header that starting over takes happens on this thread rather than in the
    // store's next write on the main loop. Skipped while the store is writing: its write then
    // starts the log over itself.
    void restartLog() {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        const int version = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        if (version >= 0) {
            const std::string write = "PRAGMA user_version=" + std::to_string(version);
            rc = sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) return;
        }
        if (StoreFiles::isDamage(rc)) noteDamage(sqlite3_errmsg(db));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    void run() {
        if (!cancel.load()) check();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || served != requested; });
            if (stopping) break;
            const uint64_t target = requested;
            lock.unlock();
            const auto started = std::chrono::steady_clock::now();
            int logFrames = -1;
            int copiedFrames = -1;
            int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                               &copiedFrames);
            if (rc == SQLITE_OK && logFrames == copiedFrames) {
                if (logFrames > 0 && !cancel.load()) restartLog();
                completed.fetch_add(1, std::memory_order_relaxed);
            } else if (StoreFiles::isDamage(rc)) {
                noteDamage(sqlite3_errmsg(db));
            } else if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_INTERRUPT) {
                QV_LOGF("im store: background checkpoint failed: %@",
                        std::string(sqlite3_errstr(rc)));
            }
            lock.lock();
            served = target;
            idle.notify_all();
            if (served != requested) {
                // The writes went on meanwhile: a burst. Copying again at once would copy the
                // same busy pages over and over and take a share of the machine the writes
                // need; the log can only start over once they pause anyway. So the thread rests
                // twice as long as it worked (what is asked meanwhile is served together after).
                const auto worked = std::chrono::steady_clock::now() - started;
                wake.wait_for(lock, 2 * worked, [this] { return stopping; });
            }
        }
        served = requested;
        idle.notify_all();
    }
};

StoreCheckpointer::StoreCheckpointer(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<StoreCheckpointer> StoreCheckpointer::start(const std::string& path,
                                                            std::string* error,
                                                            int64_t logBytesLimit) {
    auto state = std::make_unique<State>();
    state->path = path;
    if (sqlite3_open_v2(path.c_str(), &state->db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        if (error) *error = state->db ? sqlite3_errmsg(state->db) : "out of memory";
        sqlite3_close_v2(state->db);
        return nullptr;
    }
    // Closing never checkpoints: the thread is stopped when the store closes, and that must not
    // wait for a copy of the whole log.
    sqlite3_db_config(state->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(state->db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (logBytesLimit >= 0) {
        // The log is started over here, so it is also cut down here.
        const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(logBytesLimit);
        sqlite3_exec(state->db, limit.c_str(), nullptr, nullptr, nullptr);
    }
    State* raw = state.get();
    // A check of a large file is cut short when the store closes.
    sqlite3_progress_handler(
        state->db, 1000, [](void* arg) { return static_cast<State*>(arg)->cancel.load() ? 1 : 0; },
        raw);
    state->thread = std::thread([raw] { raw->run(); });
    return std::unique_ptr<StoreCheckpointer>(new StoreCheckpointer(std::move(state)));
}

StoreCheckpointer::~StoreCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopping = true;
        state_->cancel = true;
    }
    // Cuts a running copy short; what was not copied stays in the log for the next session.
    sqlite3_interrupt(state_->db);
    state_->wake.notify_all();
    state_->thread.join();
    sqlite3_close_v2(state_->db);
}

void StoreCheckpointer::request() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->stopping) return;
        ++state_->requested;
    }
    state_->wake.notify_one();
}

uint64_t StoreCheckpointer::completed() const {
    return state_->completed.load(std::memory_order_relaxed);
}

bool StoreCheckpointer::foundDamage() const {
    return state_->damaged.load();
}

void StoreCheckpointer::waitIdle() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    const uint64_t target = state_->requested;
    state_->idle.wait(lock, [&] { return state_->served >= target; });
}

}  // namespace im
