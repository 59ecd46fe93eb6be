#include "webimage/DiskImageCache.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "foundation/FileUtil.h"
#include "webimage/Sha256.h"

namespace fs = std::filesystem;

namespace webimage {

DiskImageCache::DiskImageCache(std::string directory) : directory_(std::move(directory)) {}

std::string DiskImageCache::fileNameFor(const std::string& url) {
    return Sha256::hex(url);
}

std::optional<std::string> DiskImageCache::read(const std::string& url) const {
    if (directory_.empty()) return std::nullopt;
    auto bytes = foundation::FileUtil::readFile((fs::path(directory_) / fileNameFor(url)).string());
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

std::optional<std::string> DiskImageCache::stage(const std::string& url, const std::string& bytes) const {
    if (directory_.empty()) return std::nullopt;
    // Each staged file has a name of its own: two writes of one URL never share one.
    static std::atomic<std::uint64_t> counter{0};
    std::error_code ec;
    fs::create_directories(directory_, ec);
    const fs::path temp =
        fs::path(directory_) / (fileNameFor(url) + "." + std::to_string(++counter) + ".tmp");
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return std::nullopt;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        fs::remove(temp, ec);
        return std::nullopt;
    }
    return temp.string();
}

bool DiskImageCache::commit(const std::string& staged, const std::string& url) const {
    std::error_code ec;
    fs::rename(staged, fs::path(directory_) / fileNameFor(url), ec);
    if (ec) {
        discard(staged);
        return false;
    }
    return true;
}

void DiskImageCache::discard(const std::string& staged) const {
    std::error_code ec;
    fs::remove(staged, ec);
}

std::uint64_t DiskImageCache::totalSize() const {
    std::uint64_t total = 0;
    std::error_code ec;
    if (directory_.empty() || !fs::is_directory(directory_, ec)) return 0;
    for (const auto& entry : fs::directory_iterator(directory_, ec)) {
        std::error_code entryError;
        if (entry.is_regular_file(entryError)) total += entry.file_size(entryError);
    }
    return total;
}

void DiskImageCache::clear() const {
    foundation::FileUtil::removeContents(directory_);
}

}  // namespace webimage
