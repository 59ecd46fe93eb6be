#pragma once

#include <string>

namespace im {

// The files of a message store on disk: the database, its journals ("-wal", "-shm",
// "-journal") and its folder. They hold private messages, so they are owner-only.
class StoreFiles {
public:
    // Creates the folder (0700) and the database file (0600) when missing, and tightens them and
    // any journal to those modes when an earlier version left them open to others. A link or a
    // non-regular file at the database path is refused, never opened for a read that blocks.
    // False when the folder or the file cannot be made.
    static bool prepare(const std::string& path);

    // Keeps an unreadable database (and its log) as "<path>.corrupt" for a later look,
    // replacing an earlier one, and clears the way for a new database at path.
    static void moveAside(const std::string& path);
};

}  // namespace im
