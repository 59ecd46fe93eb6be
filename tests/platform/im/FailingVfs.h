#pragma once

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

// An SQLite file system laid over the default one that refuses writes on demand, for tests of
// what a store does when the disk turns a write down (full, failing), and counts flushes, for
// tests of which thread waits for the disk. While it lives it is the
// default, so the databases opened meanwhile use it; destroying it makes the earlier default the
// default again. It must outlive the connections opened through it.
class FailingVfs {
public:
    FailingVfs();
    ~FailingVfs();
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    // From now on every write to a file whose name ends with `suffix` fails with an I/O error.
    void failWritesTo(const std::string& suffix);
    void stopFailing();

    // Flushes (xSync) made so far by the calling thread to files whose name ends with `suffix`.
    int syncsOnThisThread(const std::string& suffix) const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace qvtest
