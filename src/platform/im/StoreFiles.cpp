#include "im/StoreFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "foundation/FileUtil.h"

namespace im {

namespace {

using foundation::FileUtil;

const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};
const char* const kDamagedSuffix = ".damaged";

void tightenTo(int fd, mode_t mode) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 07777) != mode) ::fchmod(fd, mode);
}

bool prepareFolder(const std::filesystem::path& file) {
    if (!file.has_parent_path()) return true;
    const std::string folder = file.parent_path().string();
    if (!FileUtil::createDirectories(folder, 0700)) return false;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    tightenTo(fd, 0700);
    ::close(fd);
    return true;
}

// Creates the database file owner-only before SQLite opens it: the journals SQLite creates take
// its mode.
int openDatabaseFile(const std::string& path) {
    return FileUtil::openRegular(path, O_CREAT | O_RDWR, 0600);
}

// True when something other than a regular file (a folder, a pipe, a link) is at the path.
bool holdsOtherThanAFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace

bool StoreFiles::prepare(const std::string& path) {
    if (!prepareFolder(path)) return false;
    if (isMarkedDamaged(path)) {
        moveAside(path, "im store: marked damaged by an earlier session; starting an empty store");
    }
    int fd = openDatabaseFile(path);
    if (fd < 0 && holdsOtherThanAFile(path)) {
        // Left there by something else; no database can be made over it.
        moveAside(path, "im store: not a regular file; starting an empty store");
        fd = openDatabaseFile(path);
    }
    if (fd < 0) return false;
    tightenTo(fd, 0600);
    ::close(fd);
    for (const char* suffix : kJournalSuffixes) {
        int journal = FileUtil::openRegular(path + suffix, O_RDONLY);
        if (journal < 0) continue;
        tightenTo(journal, 0600);
        ::close(journal);
    }
    return true;
}

void StoreFiles::moveAside(const std::string& path, const std::string& why) {
    const std::string aside = path + ".corrupt";
    // The earlier one goes first: a folder moved aside could not replace a file, nor the other
    // way round.
    FileUtil::removeItem(aside);
    for (const char* suffix : kJournalSuffixes) std::remove((aside + suffix).c_str());
    FileUtil::moveAside(path, "corrupt", why);
    std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    std::rename((path + "-journal").c_str(), (aside + "-journal").c_str());
    std::remove((path + "-shm").c_str());
    std::remove((path + kDamagedSuffix).c_str());
}

void StoreFiles::markDamaged(const std::string& path) {
    int fd = FileUtil::openRegular(path + kDamagedSuffix, O_CREAT | O_WRONLY, 0600);
    if (fd >= 0) ::close(fd);
}

bool StoreFiles::isDamage(int sqliteCode) {
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool StoreFiles::isMarkedDamaged(const std::string& path) {
    struct stat info {};
    return ::lstat((path + kDamagedSuffix).c_str(), &info) == 0;
}

}  // namespace im
