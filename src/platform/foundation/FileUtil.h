#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct stat;

namespace foundation {

// Small file-system helpers over paths given as UTF-8 text.
//
// Nothing here throws: failures are reported through the return value (or ignored where the
// name says so). Symbolic links are never followed into directories, so a link loop or a link
// pointing outside a folder cannot make a walk run away.
class FileUtil {
public:
    // True when anything (file, directory, even a dangling link) exists at the path.
    static bool exists(const std::string& path);
    // These two follow a link at the path itself.
    static bool isDirectory(const std::string& path);
    static bool isRegularFile(const std::string& path);

    // Size in bytes of the regular file at the path; 0 when nothing exists there or the path
    // names something else (a directory, a link, a device). A link is not followed, so a folder
    // walk never counts what lies outside the folder.
    static std::uint64_t fileSize(const std::string& path);

    // Every path below the folder at any depth, relative to it ("a", "a/b.txt", ...), sorted.
    // Empty when the folder does not exist or is not a directory. Unreadable parts are skipped.
    static std::vector<std::string> subpaths(const std::string& folder);

    // Sum of fileSize() over every sub-path of the folder; fileSize(path) when the path is not
    // a directory; 0 when nothing exists at the path.
    static std::uint64_t folderSize(const std::string& path);

    // Removes the file or the whole tree at the path, ignoring errors. Returns true when nothing
    // is left at the path afterwards.
    static bool removeItem(const std::string& path);

    // Removes everything below the folder but keeps the folder, ignoring errors.
    static void removeContents(const std::string& folder);

    // Creates the directory and any missing parents. Only directories created here get `mode`
    // (applied exactly, whatever the umask); existing ones are left as they are. True when a
    // directory exists at the path afterwards.
    static bool createDirectories(const std::string& path, mode_t mode = 0755);

    // Whole-file read of a regular file (a link to one is followed); nullopt when it cannot be
    // opened or read, or when the path names anything else: a directory, a named pipe or a
    // device is never read, nor waited on.
    static std::optional<std::string> readFile(const std::string& path);

    // Opens the regular file at the path with `flags` (O_RDONLY, O_RDWR, O_CREAT with `mode`...)
    // without following a link at the path itself and without blocking: a named pipe, device,
    // directory or link found there is never used nor waited on, even one put there while the
    // call runs. The descriptor (close-on-exec), with *info (when given) filled from the opened
    // file; -1 otherwise, with errno ENOENT when nothing is at the path.
    static int openRegular(const std::string& path, int flags, mode_t mode = 0,
                           struct stat* info = nullptr);
    // Reads an open file from its current position to its end; nullopt on a read error.
    static std::optional<std::string> readAll(int fd);

    // Keeps a file that can no longer be used for a later look by renaming it, in its folder, to
    // "<path>.<tag>", so a fresh one can take its place. An earlier file of that name is
    // replaced, or with `keepEarlier` kept: the name is then numbered ("<path>.<tag>-2", "-3"
    // ...). With a `why`, a debug line says what happened. The new path, or nullopt when the
    // file could not be renamed.
    static std::optional<std::string> moveAside(const std::string& path, const std::string& tag,
                                                const std::string& why = {},
                                                bool keepEarlier = false);

    // Clears the permission bits of the file or directory at the path that `mode` does not
    // allow (0600 on a 0644 file gives 0600; a 0400 file stays 0400). A link is left alone.
    // True when the path's mode is within `mode` afterwards.
    static bool restrictMode(const std::string& path, mode_t mode);
    // The same for an open file.
    static bool restrictMode(int fd, mode_t mode);

    // Plain write (truncate and write). Prefer writeFileAtomic for anything that must survive a
    // crash in one piece.
    static bool writeFile(const std::string& path, const std::string& data);

    // Crash-safe replacement: writes a temporary file in the same directory, created with
    // `mode` exactly (whatever the umask), flushes it to disk, then renames it over `path` and
    // flushes the directory. Readers see either the old content or the new one, never a mix.
    // On failure the temporary file is removed and the old file is left untouched.
    static bool writeFileAtomic(const std::string& path, const std::string& data,
                                mode_t mode = 0600);
    // Removes the temporary files that writeFileAtomic(path, ...) calls interrupted by a crash
    // left next to `path`; returns how many. Call it before any write to the path starts.
    static std::size_t removeAtomicWriteLeftovers(const std::string& path);
};

}  // namespace foundation
