/*
 * Owns a uniquely named directory made by mkdtemp under TMPDIR or /tmp, and deletes its whole tree
 * on destruction or when overwritten by a move. A moved-from object holds an empty path, which
 * marks it as owning nothing.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace qvtest {

namespace {

std::string tempBase() {
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return (dir != nullptr && *dir != '\0') ? dir : "/tmp";
}

}  // namespace

TempDir::TempDir(std::string_view prefix) {
    std::string pattern = tempBase() + "/" + std::string(prefix) + "-XXXXXX";
    // mkdtemp rewrites the six trailing X characters in place, so on success the pattern string is
    // the created directory's path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory from " + pattern);
    }
    path_ = std::move(pattern);
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    // Without this check a self-move would delete the directory and then leave the path empty.
    if (this != &other) {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

std::string TempDir::file(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
}

std::string TempDir::write(std::string_view relative, std::string_view content) const {
    const std::string full = file(relative);
    std::error_code ec;
    // Parent folders are made so that "a/b.txt" works in a fresh directory; a failure here
    // surfaces through the stream check below.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    EXPECT_TRUE(out.good()) << "cannot write " << full;
    return full;
}

}  // namespace qvtest
