#pragma once

#include <string>
#include <string_view>

#include "support/QvTest.h"

namespace qvtest {

// A fresh, empty, owner-only directory under $TMPDIR (or /tmp), removed with everything in it
// when the object goes away. Move-only.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "quenvox-test");
    ~TempDir();
    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // "<path>/<relative>"; nothing is created.
    std::string file(std::string_view relative) const;
    // Writes `content` to "<path>/<relative>", creating parent folders; returns the full path.
    // Fails the current test (and returns the path anyway) when the write fails.
    std::string write(std::string_view relative, std::string_view content) const;

private:
    std::string path_;
};

}  // namespace qvtest
