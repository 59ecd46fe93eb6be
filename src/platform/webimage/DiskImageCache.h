#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace webimage {

// Image bytes on disk, one file per URL in one folder. A file is named by
// the SHA-256 of its URL in hex, so no URL (with whatever query or token it
// carries) ever appears in a file name, and no URL can name a path outside
// the folder. The folder is owner-only (0700) and so is every file (0600).
// Everything here is synchronous.
//
// Entries are bounded by age and by size: an entry older than maxAge (by
// the main run loop's wall clock, which stamps each entry as it is written)
// reads as absent; tidy() and trimTo() remove expired entries, then the
// entries written longest ago once the folder holds more than allowed.
//
// Only regular files are read: anything else where an entry should be (a
// directory, a named pipe) is never opened for a blocking read; it reads as
// absent, with a debug line.
class DiskImageCache {
public:
    struct Limits {
        // Bytes the folder may hold.
        std::uint64_t maxBytes = 256u * 1024 * 1024;
        // Seconds an entry is kept after it was written.
        double maxAge = 7 * 24 * 3600.0;
    };

    explicit DiskImageCache(std::string directory);
    DiskImageCache(std::string directory, Limits limits);

    const std::string& directory() const { return directory_; }
    const Limits& limits() const { return limits_; }
    // The file name (without folder) used for `url`.
    static std::string fileNameFor(const std::string& url);

    std::optional<std::string> read(const std::string& url) const;
    // Writing goes through a temporary file and a rename, so a reader never sees half a file,
    // in two steps so a caller need not hold a lock while the bytes go to disk: stage() writes
    // a temporary file of its own (none when it could not be written); commit() renames it
    // into place under `url`'s name (false, and the file removed, when it cannot); discard()
    // removes it.
    std::optional<std::string> stage(const std::string& url, const std::string& bytes) const;
    bool commit(const std::string& staged, const std::string& url) const;
    void discard(const std::string& staged) const;
    // Bytes of all regular files in the folder.
    std::uint64_t totalSize() const;
    // Removes every file in the folder (the folder stays).
    void clear() const;

    // Care of the folder at start, before anything is staged: removes the temporary files of
    // writes a crash interrupted and whatever is not a regular file, tightens the folder and
    // files that older versions left readable by others, removes expired entries, then the
    // oldest while the folder holds more than maxBytes. Returns the bytes held afterwards.
    std::uint64_t tidy() const;
    // Removes expired entries, then the entries written longest ago until the folder holds at
    // most `bytes` (staged files are left alone). Returns the bytes held afterwards.
    std::uint64_t trimTo(std::uint64_t bytes) const;

private:
    std::uint64_t sweep(std::uint64_t bytes, bool atStart) const;

    std::string directory_;
    Limits limits_;
};

}  // namespace webimage
