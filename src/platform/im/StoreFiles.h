#pragma once

#include <string>

namespace im {

// The files of a message store on disk: the database, its journals ("-wal", "-shm",
// "-journal"), the mark left on a damaged one (".damaged") and its folder. They hold private
// messages, so they are owner-only.
class StoreFiles {
public:
    // Creates the folder (0700) and the database file (0600) when missing, and tightens them and
    // any journal to those modes when an earlier version left them open to others. Whatever is
    // at the database path and cannot be a database (a folder, a named pipe, a link) is moved
    // aside as a damaged file is, never opened for a read that blocks; so is a database marked
    // damaged by an earlier session. False when the folder or the file cannot be made.
    static bool prepare(const std::string& path);

    // Keeps an unusable database (and its log) as "<path>.corrupt" for a later look, replacing
    // an earlier one, with a debug line saying why, and clears the way for a new database at
    // path.
    static void moveAside(const std::string& path, const std::string& why);

    // Marks the database damaged, so the next prepare() moves it aside even when nothing reads
    // the damaged part before. Any thread.
    static void markDamaged(const std::string& path);
    static bool isMarkedDamaged(const std::string& path);
    // Whether an SQLite result code says that the file is damaged (malformed, not a database).
    static bool isDamage(int sqliteCode);
};

}  // namespace im
