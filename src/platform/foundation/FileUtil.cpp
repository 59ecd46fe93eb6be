/*
 * Wraps POSIX calls and std::filesystem in helpers that report failure through return values and
 * error codes, not exceptions. Type checks use lstat, or fstat on an opened descriptor, so links
 * and special files are judged for what they are. writeFileAtomic writes a dot-prefixed temporary
 * file beside the target, syncs it and renames it over the target. removeAtomicWriteLeftovers
 * finds those temporaries by the same name pattern.
 */
#include "foundation/FileUtil.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "foundation/Log.h"

namespace fs = std::filesystem;

namespace foundation {

namespace {

// Temporary files of writeFileAtomic: "." + name + this + six random characters.
constexpr const char* kAtomicTempInfix = ".tmp-";

// An empty path fails without a system call. lstat describes a link itself, so a dangling link
// still counts as present.
bool lstatPath(const std::string& path, struct stat& st) {
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

// Writes the whole buffer, retrying on short writes and signals.
bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // A short write returns fewer bytes than asked; the loop moves past them and writes the
        // rest, and it retries a write interrupted by a signal.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Renames `from` to `to` unless something exists at `to` (errno EEXIST then).
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    // RENAME_NOREPLACE makes the existence check and the rename one step, failing with EEXIST when
    // the target exists.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only EINVAL and ENOSYS mean the flag is unsupported; any other error, EEXIST included, is
    // returned as it is.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace flag: check first.
    struct stat st;
    if (lstatPath(to, st)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Flushes a directory's entries to disk so a rename inside it lasts; an open or fsync failure is
// ignored.
void fsyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool FileUtil::exists(const std::string& path) {
    struct stat st;
    return lstatPath(path, st);
}

bool FileUtil::isDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtil::isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::uint64_t FileUtil::fileSize(const std::string& path) {
    struct stat st;
    if (!lstatPath(path, st) || !S_ISREG(st.st_mode)) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::vector<std::string> FileUtil::subpaths(const std::string& folder) {
    std::vector<std::string> out;
    if (!isDirectory(folder)) return out;
    std::error_code ec;
    const fs::path base(folder);
    // Default directory options do not follow links to directories, and unreadable directories are
    // skipped instead of ending the walk.
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
    const fs::recursive_directory_iterator end;
    while (!ec && it != end) {
        out.push_back(it->path().lexically_relative(base).generic_string());
        it.increment(ec);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::uint64_t FileUtil::folderSize(const std::string& path) {
    if (!isDirectory(path)) return fileSize(path);
    std::uint64_t total = 0;
    const fs::path base(path);
    // Each relative sub-path is joined back onto the folder; directories and links add 0 through
    // fileSize().
    for (const auto& sub : subpaths(path)) total += fileSize((base / sub).string());
    return total;
}

bool FileUtil::removeItem(const std::string& path) {
    if (path.empty()) return true;
    std::error_code ec;
    fs::remove_all(path, ec);
    // Success is judged by what remains at the path, so errors from remove_all do not matter on
    // their own.
    return !exists(path);
}

void FileUtil::removeContents(const std::string& folder) {
    if (!isDirectory(folder)) return;
    std::error_code ec;
    std::vector<fs::path> children;
    // Children are listed in full before any is removed, so removing them does not disturb the
    // iteration.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        children.push_back(it->path());
    }
    for (const auto& child : children) {
        std::error_code ignored;
        fs::remove_all(child, ignored);
    }
}

bool FileUtil::createDirectories(const std::string& path, mode_t mode) {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    // Walk down from the root so that every directory created here gets the requested mode.
    fs::path current;
    // Iterating a path yields its parts: "/a/b" gives "/", "a", "b", so each step builds one more
    // level, and a file in the way of any level fails the call.
    for (const auto& part : fs::path(path)) {
        current /= part;
        const std::string p = current.string();
        struct stat st;
        if (::stat(p.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        // mkdir followed by chmod applies the mode exactly. EEXIST means another creator made the
        // directory first, and the final stat decides the result.
        if (::mkdir(p.c_str(), mode) == 0) {
            ::chmod(p.c_str(), mode);  // mkdir's mode is filtered by the umask
        } else if (errno != EEXIST) {
            return false;
        }
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> FileUtil::readFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // Opened without blocking, so a named pipe (or a device) at the path cannot stall the
    // caller; only a regular file is then read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st;
    std::optional<std::string> out;
    // The type checked is that of the file actually opened, not of whatever the path names
    // afterwards.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) out = readAll(fd);
    ::close(fd);
    return out;
}

int FileUtil::openRegular(const std::string& path, int flags, mode_t mode, struct stat* info) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    const int fd =
        ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return -1;  // errno as open left it: ENOENT when nothing is there
    struct stat st;
    // A directory, pipe or device opened without blocking is closed again and reported as EINVAL.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    if (info) *info = st;
    return fd;
}

std::optional<std::string> FileUtil::readAll(int fd) {
    std::string out;
    struct stat st;
    // The size only reserves space; reading goes on until read returns 0, whatever the file holds
    // by then.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::optional<std::string> FileUtil::moveAside(const std::string& path, const std::string& tag,
                                               const std::string& why, bool keepEarlier) {
    constexpr int kMaxNames = 1000;
    const std::string base = path + "." + tag;
    std::optional<std::string> moved;
    // Without keepEarlier there is one try, and rename replaces any earlier file. With it,
    // numbered names up to 1000 are tried: if "db.bad" exists, "db.bad-2" comes next.
    for (int n = 1; n <= (keepEarlier ? kMaxNames : 1); ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (keepEarlier ? renameWithoutReplacing(path, aside)
                        : ::rename(path.c_str(), aside.c_str()) == 0) {
            moved = aside;
            break;
        }
        // Only a taken name moves on to the next number; any other error ends the tries with
        // nothing moved.
        if (errno != EEXIST) break;  // the file itself cannot be renamed
    }
    if (!why.empty()) {
        if (moved) {
            QV_LOGF("%@; %@ moved aside to %@", why, path, *moved);
        } else {
            QV_LOGF("%@; %@ could not be moved aside", why, path);
        }
    }
    return moved;
}

bool FileUtil::restrictMode(const std::string& path, mode_t mode) {
    struct stat st;
    if (!lstatPath(path, st) || S_ISLNK(st.st_mode)) return false;
    // Bits outside the mask are the ones to clear. For 0644, 0644 & ~0600 is 0044, so chmod gets
    // 0644 & 0600 = 0600. For 0400 the result is 0, so nothing changes.
    if ((st.st_mode & 07777 & ~mode) == 0) return true;
    return ::chmod(path.c_str(), st.st_mode & 07777 & mode) == 0;
}

bool FileUtil::restrictMode(int fd, mode_t mode) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    if ((st.st_mode & 07777 & ~mode) == 0) return true;
    return ::fchmod(fd, st.st_mode & 07777 & mode) == 0;
}

std::size_t FileUtil::removeAtomicWriteLeftovers(const std::string& path) {
    if (path.empty()) return 0;
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // For "dir/data.json" the prefix is ".data.json.tmp-", and a leftover's name is that prefix
    // plus exactly six characters, the number mkostemp fills in.
    const std::string prefix = "." + target.filename().string() + kAtomicTempInfix;
    std::vector<fs::path> leftovers;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            leftovers.push_back(it->path());
        }
    }
    std::size_t removed = 0;
    for (const auto& leftover : leftovers) {
        if (::unlink(leftover.c_str()) == 0) ++removed;
    }
    return removed;
}

bool FileUtil::writeFile(const std::string& path, const std::string& data) {
    // Truncates before writing, so a failure partway through leaves a short or empty file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    return static_cast<bool>(out);
}

bool FileUtil::writeFileAtomic(const std::string& path, const std::string& data, mode_t mode) {
    if (path.empty()) return false;
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";

    // The temporary name starts with a dot and the target's name so a leftover is recognisable.
    std::string tmpl =
        (dir / ("." + target.filename().string() + kAtomicTempInfix + "XXXXXX")).string();
    // mkostemp replaces the six X characters and creates the file exclusively, so an existing file
    // is never reused.
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return false;

    // fchmod on the descriptor sets the mode regardless of the umask, and fsync puts the data on
    // disk before the rename can expose it.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    // rename replaces the target in one step, so readers see the whole old file or the whole new
    // one.
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    // The directory sync's result is not checked; the write counts as done once the rename has
    // succeeded.
    fsyncDirectory(dir.string());
    return true;
}

}  // namespace foundation
