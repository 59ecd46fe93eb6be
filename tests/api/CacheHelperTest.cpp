/*
 * Tests CacheHelper on the shell side: removing JSON nulls at every depth, storing and removing
 * cached values in standard UserDefaults over a temporary folder, writing byte counts as text,
 * measuring files and folders, and clearing a cache folder before calling an injectable
 * image-cache cleaner. SetUp points standard defaults at a fresh folder so each test starts empty,
 * and TearDown removes any cleaner so a closure holding one test's locals never runs in another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "api/CacheHelper.h"
#include "foundation/FileUtil.h"
#include "foundation/UserDefaults.h"
#include "support/TempDir.h"

namespace {

using foundation::Json;
using foundation::UserDefaults;
using shell::CacheHelper;

class ShellCacheHelperTest : public ::testing::Test {
protected:
    // Without this reset, values written by an earlier test would be read back here.
    void SetUp() override { UserDefaults::resetStandard(defaults_.path()); }
    // Cleaner closures capture test locals by reference; an installed one would outlive them.
    void TearDown() override { CacheHelper::setImageDiskCacheCleaner({}); }

    // What a new process would read from disk once this one has written its defaults out.
    std::optional<Json> storedOnDisk(const std::string& key) {
        // synchronize must succeed before a second UserDefaults over the same folder can see the
        // writes; the fresh instance reads only what reached disk.
        EXPECT_TRUE(UserDefaults::standard().synchronize());
        UserDefaults fresh(defaults_.path());
        return fresh.object(key);
    }

    qvtest::TempDir defaults_{"shell-cache"};
};

TEST_F(ShellCacheHelperTest, CleanNullRemovesNullKeysAndElementsAtEveryDepth) {
    // Nulls go both as object values and as array elements, inside nested objects too; {"c":null}
    // becomes {} and the empty object "d" is kept.
    const Json input = Json::parse(R"({"a": null, "b": [1, null, {"c": null}], "d": {}})");
    EXPECT_EQ(CacheHelper::cleanNullInJsonDic(input), Json::parse(R"({"b": [1, {}], "d": {}})"));

    // Falsy values that are not null, 0, false and "", stay in place.
    const Json array = Json::parse(R"([null, [null, 2], {"x": [null], "y": "s"}, 0, false, ""])");
    EXPECT_EQ(CacheHelper::cleanNullInJsonArray(array),
              Json::parse(R"([[2], {"x": [], "y": "s"}, 0, false, ""])"));

    // A null input comes back null, not as an empty object or array.
    EXPECT_TRUE(CacheHelper::cleanNullInJsonDic(Json()).is_null());
    EXPECT_TRUE(CacheHelper::cleanNullInJsonArray(Json()).is_null());
}

TEST_F(ShellCacheHelperTest, CacheKeyValuesStoresCleanedValueAndNullRemoves) {
    CacheHelper::cacheKeyValues(Json::parse(R"({"name": "a", "gone": null, "l": [null, 1]})"),
                                "dict");
    const Json expected = Json::parse(R"({"name": "a", "l": [1]})");
    EXPECT_EQ(CacheHelper::getCacheDictionaryForKey("dict"), expected);
    EXPECT_EQ(CacheHelper::getValuesForKey("dict"), expected);
    EXPECT_EQ(storedOnDisk("dict"), expected);

    // A null JSON value removes the key, from memory and from disk alike.
    CacheHelper::cacheKeyValues(Json(), "dict");
    EXPECT_FALSE(CacheHelper::getCacheDictionaryForKey("dict"));
    EXPECT_FALSE(storedOnDisk("dict"));
}

TEST_F(ShellCacheHelperTest, CacheStringStoresRemovesAndReadsBack) {
    EXPECT_FALSE(CacheHelper::getStringForKey("s"));

    CacheHelper::cacheString(std::string("v1"), "s");
    EXPECT_EQ(CacheHelper::getStringForKey("s"), "v1");
    EXPECT_EQ(storedOnDisk("s"), Json("v1"));

    CacheHelper::cacheString(std::string(), "s");  // an empty text is a value, not a removal
    EXPECT_EQ(CacheHelper::getStringForKey("s"), "");

    // Only nullopt removes, as opposed to the empty text above.
    CacheHelper::cacheString(std::nullopt, "s");
    EXPECT_FALSE(CacheHelper::getStringForKey("s"));
    EXPECT_FALSE(storedOnDisk("s"));

    CacheHelper::cacheString(std::string("v2"), "s");
    // removeCacheForKey clears a stored text the same way nullopt does, on disk as well.
    CacheHelper::removeCacheForKey("s");
    EXPECT_FALSE(CacheHelper::getStringForKey("s"));
    EXPECT_FALSE(storedOnDisk("s"));
}

TEST_F(ShellCacheHelperTest, ConvertFileSizeTable) {
    struct Row {
        std::int64_t bytes;
        const char* text;
    };
    // Read from the rows: below 1024 a whole number of bytes, negative values included; from there
    // the largest fitting unit up to GB, where 1024 → "1.0 KB", 102400 → "100.0 KB" with a
    // decimal, 103424 → "101 KB" without, and 1048575 rounds to "1024 KB" rather than moving up to
    // MB.
    const Row rows[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {-5, "-5 B"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {102400, "100.0 KB"},  // exactly 100 is not above 100
        {103424, "101 KB"},
        {1048575, "1024 KB"},  // just below a megabyte stays in kilobytes
        {1048576, "1.0 MB"},
        {104857600, "100.0 MB"},
        {157286400, "150 MB"},
        {1073741823, "1024 MB"},
        {1073741824, "1.0 GB"},
        {1610612736, "1.5 GB"},
        {1099511627776, "1024.0 GB"},  // no larger unit
    };
    for (const Row& row : rows) {
        // The byte count goes into the failure message so a failing row can be told apart.
        EXPECT_EQ(CacheHelper::convertFileSize(row.bytes), row.text) << row.bytes;
    }
}

TEST_F(ShellCacheHelperTest, SizesOfFilesAndFolders) {
    qvtest::TempDir dir("shell-sizes");
    dir.write("a.bin", std::string(1000, 'x'));
    dir.write("sub/deeper/b.bin", std::string(523288, 'y'));  // 524288 bytes in all = 0.5 MB

    EXPECT_EQ(CacheHelper::fileSizeAtPath(dir.file("a.bin")), 1000);
    // A missing file measures 0 rather than failing.
    EXPECT_EQ(CacheHelper::fileSizeAtPath(dir.file("missing")), 0);
    // The nested file under sub/deeper is counted, so folder size reaches every depth and is given
    // in megabytes.
    EXPECT_FLOAT_EQ(CacheHelper::folderSizeAtPath(dir.path()), 0.5f);
    EXPECT_EQ(CacheHelper::folderSizeAtPath(dir.file("missing")), 0.0f);
    // A plain file is no folder: nothing below it.
    EXPECT_EQ(CacheHelper::folderSizeAtPath(dir.file("a.bin")), 0.0f);
}

// The cleaner must run after the folder's contents are gone, must run even when the folder does
// not exist, and the folder itself must remain.
TEST_F(ShellCacheHelperTest, ClearCacheEmptiesFolderThenCleansImageCacheEvenWithoutFolder) {
    qvtest::TempDir dir("shell-clear");
    dir.write("a.bin", "1");
    dir.write("sub/b.bin", "2");
    int cleaned = 0;
    bool folderEmptyWhenCleaned = false;
    CacheHelper::setImageDiskCacheCleaner([&] {
        ++cleaned;
        // Sampled inside the cleaner, so it shows the contents were already removed when it ran.
        folderEmptyWhenCleaned = foundation::FileUtil::subpaths(dir.path()).empty();
    });

    CacheHelper::clearCache(dir.path());
    EXPECT_EQ(cleaned, 1);
    EXPECT_TRUE(folderEmptyWhenCleaned);
    // Only the contents go; the folder itself is still a directory.
    EXPECT_TRUE(foundation::FileUtil::isDirectory(dir.path()));

    // A missing folder still leads to the cleaner being called, and is not created by clearing.
    CacheHelper::clearCache(dir.file("does-not-exist"));
    EXPECT_EQ(cleaned, 2);
    EXPECT_FALSE(foundation::FileUtil::exists(dir.file("does-not-exist")));

    CacheHelper::setImageDiskCacheCleaner({});
    CacheHelper::clearCache(dir.path());  // no cleaner: nothing to call, no crash
    EXPECT_EQ(cleaned, 2);
}

}  // namespace
