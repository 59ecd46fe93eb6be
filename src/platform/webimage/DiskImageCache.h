#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace webimage {

// Image bytes on disk, one file per URL in one folder. A file is named by
// the SHA-256 of its URL in hex, so no URL (with whatever query or token it
// carries) ever appears in a file name, and no URL can name a path outside
// the folder. Everything here is synchronous.
class DiskImageCache {
public:
    explicit DiskImageCache(std::string directory);

    const std::string& directory() const { return directory_; }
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

private:
    std::string directory_;
};

}  // namespace webimage
