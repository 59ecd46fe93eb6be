#include "store/StoreFile.h"

#include "foundation/FileUtil.h"

namespace store {

bool StoreFile::writeOwnerOnly(const std::string& path, const std::string& bytes) {
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        !foundation::FileUtil::createDirectories(path.substr(0, slash), 0700)) {
        return false;
    }
    return foundation::FileUtil::writeFileAtomic(path, bytes, 0600);
}

std::optional<std::string> StoreFile::moveAside(const std::string& path, const std::string& tag) {
    // The callers say in their own words what was moved and why.
    return foundation::FileUtil::moveAside(path, tag, {}, true);
}

}  // namespace store
