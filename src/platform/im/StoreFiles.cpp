#include "im/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "foundation/FileUtil.h"

namespace im {

namespace {

const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Opens the regular file at path without following a link or blocking on a pipe; -1 when there
// is none (or something else is there).
int openRegular(const std::string& path, int flags, mode_t mode = 0) {
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void tightenTo(int fd, mode_t mode) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 07777) != mode) ::fchmod(fd, mode);
}

bool prepareFolder(const std::filesystem::path& file) {
    if (!file.has_parent_path()) return true;
    const std::string folder = file.parent_path().string();
    if (!foundation::FileUtil::createDirectories(folder, 0700)) return false;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    tightenTo(fd, 0700);
    ::close(fd);
    return true;
}

}  // namespace

bool StoreFiles::prepare(const std::string& path) {
    if (!prepareFolder(path)) return false;
    // Created owner-only before SQLite opens it: the journals SQLite creates take its mode.
    int fd = openRegular(path, O_CREAT | O_RDWR, 0600);
    if (fd < 0) return false;
    tightenTo(fd, 0600);
    ::close(fd);
    for (const char* suffix : kJournalSuffixes) {
        int journal = openRegular(path + suffix, O_RDONLY);
        if (journal < 0) continue;
        tightenTo(journal, 0600);
        ::close(journal);
    }
    return true;
}

void StoreFiles::moveAside(const std::string& path) {
    const std::string aside = path + ".corrupt";
    for (const char* suffix : kJournalSuffixes) std::remove((aside + suffix).c_str());
    std::rename(path.c_str(), aside.c_str());
    std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    std::rename((path + "-journal").c_str(), (aside + "-journal").c_str());
    std::remove((path + "-shm").c_str());
}

}  // namespace im
