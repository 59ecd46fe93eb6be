/*
 * Writes store files owner-only and atomically, moves unusable files aside, and checks whole
 * numbers read from store JSON against a range without narrowing them.
 */
#include "store/StoreFile.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/FileUtil.h"

namespace store {

bool StoreFile::writeOwnerOnly(const std::string& path, const std::string& bytes) {
    // A path with no slash, or whose only slash is the first character, has no folder to create,
    // so only the atomic write runs.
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

std::optional<std::int64_t> StoreFile::integerIn(const foundation::Json& value, std::int64_t min, std::int64_t max) {
    std::int64_t number = 0;
    // JSON that parsed as unsigned must be range-checked before the cast, or values above the
    // int64 maximum would wrap to negatives.
    if (value.is_number_unsigned()) {
        const std::uint64_t u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        number = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else {
        return std::nullopt;
    }
    if (number < min || number > max) return std::nullopt;
    return number;
}

}  // namespace store
