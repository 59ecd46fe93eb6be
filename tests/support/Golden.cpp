/*
 * Compares a test's text with a file in the golden directory, or rewrites that file when
 * QV_UPDATE_GOLDEN is exactly 1. A mismatch message names the first differing line and repeats the
 * whole actual text; a missing file also says how to create it.
 */
#include "support/Golden.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "foundation/FileUtil.h"

namespace qvtest {

namespace {

bool updating() {
    const char* v = std::getenv("QV_UPDATE_GOLDEN");
    // Only the value 1 turns update mode on; 0, true or an empty value leave it off.
    return v && std::string(v) == "1";
}

std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        const bool he = static_cast<bool>(std::getline(e, le));
        const bool ha = static_cast<bool>(std::getline(a, la));
        if (!he && !ha) return "texts differ only in line endings";
        if (!he || !ha || le != la) {
            return "first difference at line " + std::to_string(line) + ":\n  expected: " +
                   (he ? le : "<end>") + "\n  actual:   " + (ha ? la : "<end>");
        }
    }
}

}  // namespace

std::string Golden::directory() {
    if (const char* root = std::getenv("QV_TEST_SOURCE_DIR"); root && *root) {
        return (std::filesystem::path(root) / "tests" / "golden").string();
    }
    // Without the variable, the directory is two levels up from this source file plus golden, that
    // is tests/golden beside tests/support.
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "golden").string();
}

::testing::AssertionResult Golden::matches(const std::string& name, const std::string& actual) {
    const auto path = std::filesystem::path(directory()) / (name + ".txt");
    // Update mode writes the file and passes without comparing, so a wrong text is accepted until
    // the diff is reviewed.
    if (updating()) {
        foundation::FileUtil::createDirectories(path.parent_path().string());
        if (!foundation::FileUtil::writeFile(path.string(), actual)) {
            return ::testing::AssertionFailure() << "cannot write golden file " << path;
        }
        return ::testing::AssertionSuccess() << "updated " << path;
    }
    const auto expected = foundation::FileUtil::readFile(path.string());
    if (!expected) {
        return ::testing::AssertionFailure() << "missing golden file " << path
                                             << " (run with QV_UPDATE_GOLDEN=1 to create it)\nactual:\n"
                                             << actual;
    }
    if (*expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "golden " << path << " does not match; "
                                         << firstDifference(*expected, actual) << "\nactual:\n"
                                         << actual;
}

}  // namespace qvtest
