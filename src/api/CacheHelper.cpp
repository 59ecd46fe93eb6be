/*
 * Wraps the shared user-defaults store for cached values and the file helpers for cache folders.
 * It also keeps one process-wide image-cache cleaner behind a mutex, so a setter and clearCache
 * may run on different threads.
 */
#include "api/CacheHelper.h"

#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "foundation/FileUtil.h"
#include "foundation/UserDefaults.h"

namespace shell {

using foundation::Json;
using foundation::UserDefaults;

namespace {

std::mutex& cleanerMutex() {
    // Function-local statics are built on first use with thread-safe initialization, so no order
    // of static construction across files matters.
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& imageDiskCacheCleaner() {
    static std::function<void()> cleaner;
    return cleaner;
}

}  // namespace

void CacheHelper::cacheKeyValues(const Json& value, const std::string& key) {
    // Storing null removes the key, as storing nil does for every other cached value.
    UserDefaults::standard().setValue(key, cleanNullInJsonDic(value));
}

Json CacheHelper::cleanNullInJsonDic(const Json& dictionary) {
    return foundation::removingNulls(dictionary);
}

Json CacheHelper::cleanNullInJsonArray(const Json& array) {
    // Same routine as the dictionary version; the two names differ only in what the caller expects
    // to pass.
    return foundation::removingNulls(array);
}

void CacheHelper::cacheString(const std::optional<std::string>& value, const std::string& key) {
    if (value) {
        UserDefaults::standard().setString(key, *value);
    } else {
        UserDefaults::standard().removeObject(key);
    }
}

std::optional<std::string> CacheHelper::getStringForKey(const std::string& key) {
    return UserDefaults::standard().string(key);
}

std::optional<Json> CacheHelper::getCacheDictionaryForKey(const std::string& key) {
    return UserDefaults::standard().object(key);
}

// Reads the same store as getCacheDictionaryForKey, with no check of the value's kind.
std::optional<Json> CacheHelper::getValuesForKey(const std::string& key) {
    return UserDefaults::standard().object(key);
}

void CacheHelper::removeCacheForKey(const std::string& key) {
    UserDefaults::standard().removeObject(key);
}

std::int64_t CacheHelper::fileSizeAtPath(const std::string& path) {
    return static_cast<std::int64_t>(foundation::FileUtil::fileSize(path));
}

float CacheHelper::folderSizeAtPath(const std::string& path) {
    if (!foundation::FileUtil::isDirectory(path)) return 0;
    const auto bytes = foundation::FileUtil::folderSize(path);
    // Divides in double before narrowing, so 3,145,728 bytes gives 3.0.
    return static_cast<float>(static_cast<double>(bytes) / (1024.0 * 1024.0));
}

void CacheHelper::clearCache(const std::string& path) {
    foundation::FileUtil::removeContents(path);
    // The cleaner is copied under the lock and called after the lock is released. A cleaner that
    // sets a new one therefore does not deadlock on the non-recursive mutex, and a slow clean
    // blocks no setter.
    std::function<void()> cleaner;
    {
        std::lock_guard<std::mutex> lock(cleanerMutex());
        cleaner = imageDiskCacheCleaner();
    }
    if (cleaner) cleaner();
}

void CacheHelper::setImageDiskCacheCleaner(std::function<void()> cleaner) {
    std::lock_guard<std::mutex> lock(cleanerMutex());
    imageDiskCacheCleaner() = std::move(cleaner);
}

std::string CacheHelper::convertFileSize(std::int64_t size) {
    constexpr std::int64_t kb = 1024;
    constexpr std::int64_t mb = kb * 1024;
    constexpr std::int64_t gb = mb * 1024;
    const float count = static_cast<float>(size);
    char text[64];
    if (size >= gb) {
        const float value = count * (1.0f / static_cast<float>(gb));
        std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(value));
    } else if (size >= mb) {
        const float value = count * (1.0f / static_cast<float>(mb));
        // 1,572,864 bytes gives 1.5, shown as "1.5 MB". 157,286,400 gives 150.0, which is above
        // 100, shown as "150 MB".
        std::snprintf(text, sizeof text, value > 100.0f ? "%.0f MB" : "%.1f MB",
                      static_cast<double>(value));
    } else if (size >= kb) {
        const float value = count * (1.0f / static_cast<float>(kb));
        std::snprintf(text, sizeof text, value > 100.0f ? "%.0f KB" : "%.1f KB",
                      static_cast<double>(value));
    } else {
        // Counts below 1024, negatives too, skip scaling and keep their exact integer value.
        std::snprintf(text, sizeof text, "%lld B", static_cast<long long>(size));
    }
    return text;
}

}  // namespace shell
