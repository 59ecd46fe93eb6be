#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/Json.h"

namespace shell {

// Stateless helpers over the app's user-defaults store (foundation::UserDefaults::standard())
// and the file system: cached strings and dictionaries (nulls removed before storing), folder
// measuring and clearing, and the size text of the settings screen's cache line.
// Every write and removal reaches the disk before the call returns.
class CacheHelper {
public:
    CacheHelper() = delete;

    // Stores `value` without its nulls (cleanNullInJsonDic) under `key`. A null value removes
    // the key.
    static void cacheKeyValues(const foundation::Json& value, const std::string& key);

    // Null-free copies, at every depth: null-valued keys and null array elements are dropped,
    // everything else keeps its place and order. A null input is returned unchanged, and so is
    // any scalar; each function also accepts the other container kind.
    static foundation::Json cleanNullInJsonDic(const foundation::Json& dictionary);
    static foundation::Json cleanNullInJsonArray(const foundation::Json& array);

    // Stores the text unchanged; std::nullopt removes the key.
    static void cacheString(const std::optional<std::string>& value, const std::string& key);
    // The text under `key` (a stored number reads as its decimal text); nullopt when absent.
    static std::optional<std::string> getStringForKey(const std::string& key);
    // The value under `key`, whatever its kind; nullopt when absent.
    static std::optional<foundation::Json> getCacheDictionaryForKey(const std::string& key);
    static std::optional<foundation::Json> getValuesForKey(const std::string& key);
    static void removeCacheForKey(const std::string& key);

    // Bytes of the regular file at `path`; 0 when nothing (or no regular file) is there.
    static std::int64_t fileSizeAtPath(const std::string& path);
    // Megabytes (2^20 bytes) of every file below the folder, at any depth; 0 when nothing
    // exists at the path.
    static float folderSizeAtPath(const std::string& path);
    // Removes everything below the folder (errors ignored), then has the image loader clean its
    // disk cache, even when the folder does not exist.
    static void clearCache(const std::string& path);
    // The image loader's disk-cache cleaner used by clearCache; an empty function: none.
    static void setImageDiskCacheCleaner(std::function<void()> cleaner);

    // "1.0 GB", "101 MB", "2.5 MB", "100.0 KB", "1023 B", "-5 B": the first unit the count
    // reaches, scaled in single precision; whole numbers above 100 drop the decimal.
    static std::string convertFileSize(std::int64_t size);
};

}  // namespace shell
