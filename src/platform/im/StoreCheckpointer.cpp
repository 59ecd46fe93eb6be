#include "im/StoreCheckpointer.h"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "foundation/Log.h"

namespace im {

struct StoreCheckpointer::State {
    sqlite3* db = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    uint64_t requested = 0;  // requests made
    uint64_t served = 0;     // requests answered by a finished run
    bool stopping = false;
    std::atomic<uint64_t> completed{0};
    std::thread thread;

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || served != requested; });
            if (stopping) break;
            const uint64_t target = requested;
            lock.unlock();
            int logFrames = -1;
            int copiedFrames = -1;
            int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                               &copiedFrames);
            if (rc == SQLITE_OK && logFrames == copiedFrames) {
                completed.fetch_add(1, std::memory_order_relaxed);
            } else if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_INTERRUPT) {
                QV_LOGF("im store: background checkpoint failed: %@",
                        std::string(sqlite3_errstr(rc)));
            }
            lock.lock();
            served = target;
            idle.notify_all();
        }
        served = requested;
        idle.notify_all();
    }
};

StoreCheckpointer::StoreCheckpointer(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<StoreCheckpointer> StoreCheckpointer::start(const std::string& path,
                                                            std::string* error) {
    auto state = std::make_unique<State>();
    if (sqlite3_open_v2(path.c_str(), &state->db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        if (error) *error = state->db ? sqlite3_errmsg(state->db) : "out of memory";
        sqlite3_close_v2(state->db);
        return nullptr;
    }
    // Closing never checkpoints: the thread is stopped when the store closes, and that must not
    // wait for a copy of the whole log.
    sqlite3_db_config(state->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(state->db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    State* raw = state.get();
    state->thread = std::thread([raw] { raw->run(); });
    return std::unique_ptr<StoreCheckpointer>(new StoreCheckpointer(std::move(state)));
}

StoreCheckpointer::~StoreCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopping = true;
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

void StoreCheckpointer::waitIdle() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    const uint64_t target = state_->requested;
    state_->idle.wait(lock, [&] { return state_->served >= target; });
}

}  // namespace im
