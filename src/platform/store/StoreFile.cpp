#include "store/StoreFile.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include "foundation/FileUtil.h"

namespace store {

namespace {
// Renames `from` to `to` unless something exists at `to`.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace flag: check first (the store is single-threaded).
    if (foundation::FileUtil::exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}
}  // namespace

bool StoreFile::writeOwnerOnly(const std::string& path, const std::string& bytes) {
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        !foundation::FileUtil::createDirectories(path.substr(0, slash), 0700)) {
        return false;
    }
    return foundation::FileUtil::writeFileAtomic(path, bytes, 0600);
}

std::optional<std::string> StoreFile::moveAside(const std::string& path, const std::string& tag) {
    constexpr int kMaxNames = 1000;
    const std::string base = path + "." + tag;
    for (int n = 1; n <= kMaxNames; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameWithoutReplacing(path, aside)) return aside;
        if (errno != EEXIST) return std::nullopt;  // the file itself cannot be renamed
    }
    return std::nullopt;
}

}  // namespace store
