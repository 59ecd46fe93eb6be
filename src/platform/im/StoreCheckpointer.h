#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace im {

// Copies a store's write-ahead log back into its database file on a thread of its own, over a
// connection of its own, so the main loop never waits for that copy or for the disk flushes
// that come with it. The store's connection only appends to the log; it asks for a checkpoint
// when the log has grown (request()), and the thread runs a passive one: it copies what it can
// without waiting for the store's reads or writes and without holding them up. Once all of the
// log is copied, the thread starts it over with a small write of its own (unless the store is
// writing just then), so that the flush a new log's header needs is not the main loop's.
//
// Before its first checkpoint the thread checks the whole file (SQLite's quick check), which
// finds damage that opening the store does not read, e.g. in an index; a file found damaged is
// marked so (StoreFiles::markDamaged) and foundDamage() turns true.
//
// Destroying it cancels a check or checkpoint in progress (the log keeps what was not copied)
// and waits for the thread; its connection closes without a checkpoint of its own.
class StoreCheckpointer {
public:
    // Null (with *error set) when the database cannot be opened. A log that starts over is cut
    // down to logBytesLimit (SQLite's journal_size_limit; -1 leaves it as it is).
    static std::unique_ptr<StoreCheckpointer> start(const std::string& path,
                                                    std::string* error = nullptr,
                                                    int64_t logBytesLimit = -1);
    ~StoreCheckpointer();
    StoreCheckpointer(const StoreCheckpointer&) = delete;
    StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

    // Any thread. Requests made while one is waiting or running are served together.
    void request();
    // How many checkpoints have run to the end (every frame of the log copied).
    uint64_t completed() const;
    // True once the check or a checkpoint found the file damaged. Any thread.
    bool foundDamage() const;
    // Blocks until every request made before the call has been served. Tests and benchmarks.
    void waitIdle();

private:
    struct State;
    explicit StoreCheckpointer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace im
