/*
 * Stores downloaded image bytes as files in one directory, each named by the SHA-256 hex of its
 * URL, and ages them by modification time against the run loop's wall clock. Writing takes two
 * steps: stage puts the bytes in a uniquely named .tmp file, and then commit stamps it with the
 * current time and renames it over the entry, or discard deletes it. read treats a missing,
 * non-regular, expired or empty entry as a miss and deletes nothing. sweep, through tidy at start
 * and trimTo later, removes expired entries and then the oldest ones until the size budget fits.
 */
#include "webimage/DiskImageCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/FileUtil.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "webimage/Sha256.h"

namespace fs = std::filesystem;

namespace webimage {

namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
constexpr std::string_view kStagedSuffix = ".tmp";

// The one clock used both to stamp entries and to judge their age.
double wallNow() {
    return foundation::RunLoop::main().wallNow();
}

// Joins seconds and nanoseconds: 100 s and 500000000 ns give 100.5.
double modifiedAt(const struct stat& st) {
    return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
}

bool isStagedName(const std::string& name) {
    // The name must be longer than the suffix, so a file named just .tmp is not treated as staged.
    return name.size() > kStagedSuffix.size() &&
           name.compare(name.size() - kStagedSuffix.size(), kStagedSuffix.size(), kStagedSuffix) ==
               0;
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    // write may take only part of the data; the loop moves past what was written and retries calls
    // cut short by a signal.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

DiskImageCache::DiskImageCache(std::string directory)
    : DiskImageCache(std::move(directory), Limits{}) {}

DiskImageCache::DiskImageCache(std::string directory, Limits limits)
    : directory_(std::move(directory)), limits_(limits) {}

std::string DiskImageCache::fileNameFor(const std::string& url) {
    return Sha256::hex(url);
}

std::optional<std::string> DiskImageCache::read(const std::string& url) const {
    // An empty directory path turns the cache off, so every read is a miss.
    if (directory_.empty()) return std::nullopt;
    const std::string name = fileNameFor(url);
    const std::string path = (fs::path(directory_) / name).string();
    struct stat st;
    const int fd = foundation::FileUtil::openRegular(path, O_RDONLY, 0, &st);
    if (fd < 0) {
        // A missing entry is a quiet miss; any other failure to open it is logged.
        if (errno != ENOENT) QV_LOGF("image cache entry %@ is not a regular file; not read", name);
        return std::nullopt;
    }
    // Expired: absent. Removing it is left to the sweeps, which run under the writers' lock.
    std::optional<std::string> bytes;
    // An entry is fresh while its age is at most maxAge; a stale one is not read at all.
    if (wallNow() - modifiedAt(st) <= limits_.maxAge) bytes = foundation::FileUtil::readAll(fd);
    ::close(fd);
    // An empty file or a failed read counts as a miss.
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

std::optional<std::string> DiskImageCache::stage(const std::string& url, const std::string& bytes) const {
    if (directory_.empty()) return std::nullopt;
    // Each staged file has a name of its own: two writes of one URL never share one.
    static std::atomic<std::uint64_t> counter{0};
    // The directory may have been removed since the last write, so it is created again each time.
    foundation::FileUtil::createDirectories(directory_, kFolderMode);
    const std::string temp =
        (fs::path(directory_) /
         (fileNameFor(url) + "." + std::to_string(++counter) + std::string(kStagedSuffix)))
            .string();
    // O_EXCL refuses an existing file rather than writing into it.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0) return std::nullopt;
    // The creation mode is filtered by the umask; the entry must still be owner-only.
    bool ok = ::fchmod(fd, kFileMode) == 0 && writeAll(fd, bytes);
    // A failed close can mean the data was not all written, so it also fails the stage, and the
    // temp file is removed.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    // The returned path is meant for commit or discard.
    return temp;
}

bool DiskImageCache::commit(const std::string& staged, const std::string& url) const {
    // Stamped with the app's clock: ages are measured against it.
    const double now = wallNow();
    const double whole = std::floor(now);
    // Splits the time into whole seconds and nanoseconds: 1000.25 gives 1000 s and 250000000 ns,
    // set as both the access and the modification time.
    const struct timespec stamp {
        static_cast<time_t>(whole), static_cast<long>((now - whole) * 1e9)
    };
    const struct timespec times[2] = {stamp, stamp};
    ::utimensat(AT_FDCWD, staged.c_str(), times, 0);
    std::error_code ec;
    // The rename replaces any earlier entry for the URL in one step, so a reader sees either the
    // old file or the new one.
    fs::rename(staged, fs::path(directory_) / fileNameFor(url), ec);
    if (ec) {
        discard(staged);
        return false;
    }
    return true;
}

void DiskImageCache::discard(const std::string& staged) const {
    std::error_code ec;
    fs::remove(staged, ec);
}

std::uint64_t DiskImageCache::totalSize() const {
    std::uint64_t total = 0;
    std::error_code ec;
    if (directory_.empty() || !fs::is_directory(directory_, ec)) return 0;
    for (const auto& entry : fs::directory_iterator(directory_, ec)) {
        std::error_code entryError;
        // Only regular files count, staged ones included; errors on single entries are skipped.
        if (entry.is_regular_file(entryError)) total += entry.file_size(entryError);
    }
    return total;
}

void DiskImageCache::clear() const {
    foundation::FileUtil::removeContents(directory_);
}

std::uint64_t DiskImageCache::tidy() const {
    return sweep(limits_.maxBytes, true);
}

std::uint64_t DiskImageCache::trimTo(std::uint64_t bytes) const {
    return sweep(bytes, false);
}

std::uint64_t DiskImageCache::sweep(std::uint64_t bytes, bool atStart) const {
    if (directory_.empty() || !foundation::FileUtil::isDirectory(directory_)) return 0;
    // At start, the directory's own mode is tightened as well.
    if (atStart) foundation::FileUtil::restrictMode(directory_, kFolderMode);
    struct Entry {
        double modified;
        std::uint64_t size;
        std::string path;
    };
    std::vector<Entry> entries;
    const double oldest = wallNow() - limits_.maxAge;
    std::error_code ec;
    // Stops at the first iteration error and keeps whatever was gathered so far.
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        const std::string name = it->path().filename().string();
        struct stat st;
        // lstat does not follow symbolic links, so a link is handled as a non-regular entry.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (isStagedName(name)) {
            // At start, no write of this process is under way: a staged file is a leftover.
            if (atStart) ::unlink(path.c_str());
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            if (atStart) {
                QV_LOGF("image cache: %@ is not a regular file; removed", name);
                foundation::FileUtil::removeItem(path);
            }
            continue;
        }
        // Expired entries are deleted on every sweep, not only at start.
        if (modifiedAt(st) < oldest) {
            ::unlink(path.c_str());
            continue;
        }
        if (atStart) foundation::FileUtil::restrictMode(path, kFileMode);
        entries.push_back({modifiedAt(st), static_cast<std::uint64_t>(st.st_size), path});
    }
    std::uint64_t total = 0;
    for (const auto& e : entries) total += e.size;
    // Within budget, nothing more is removed, and the total of the kept entries is returned.
    if (total <= bytes) return total;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.modified < b.modified; });
    for (const auto& e : entries) {
        if (total <= bytes) break;
        // Example: entries of 40, 30 and 50 bytes, oldest first, with a budget of 100. The total
        // is 120, so the 40-byte entry goes; 80 fits and the loop stops. A failed unlink leaves
        // its size in the total, and the next entry is tried.
        if (::unlink(e.path.c_str()) == 0) total -= e.size;
    }
    return total;
}

}  // namespace webimage
