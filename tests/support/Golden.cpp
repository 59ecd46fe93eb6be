#include "support/Golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool updating() {
    const char* v = std::getenv("QV_UPDATE_GOLDEN");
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
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "golden").string();
}

::testing::AssertionResult Golden::matches(const std::string& name, const std::string& actual) {
    const auto path = std::filesystem::path(directory()) / (name + ".txt");
    if (updating()) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        if (!out) return ::testing::AssertionFailure() << "cannot write golden file " << path;
        return ::testing::AssertionSuccess() << "updated " << path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ::testing::AssertionFailure() << "missing golden file " << path
                                             << " (run with QV_UPDATE_GOLDEN=1 to create it)\nactual:\n"
                                             << actual;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string expected = buf.str();
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "golden " << path << " does not match; "
                                         << firstDifference(expected, actual) << "\nactual:\n"
                                         << actual;
}
