/*
 * Answers version questions from the shared settings and builds resource paths under a root
 * folder, refusing any name piece that could reach outside it. The root is a mutex-guarded
 * override when one is set, otherwise the setting, and a path is returned only once FileUtil
 * reports a regular file there.
 */
#include "foundation/Bundle.h"

#include "foundation/FileUtil.h"
#include "foundation/Settings.h"

namespace foundation {

namespace {

// One path component that cannot climb out of, or jump away from, its parent folder.
bool isSafeComponent(std::string_view part) {
    return !part.empty() && part.find('/') == std::string_view::npos &&
           part.find('\0') == std::string_view::npos && part.find("..") == std::string_view::npos;
}

// Splits on '/' and checks each piece. An empty piece from a leading '/', a doubled "//" or a
// trailing '/' fails, as does a "." piece, so "images/icons" passes while "/images" and "images/"
// do not.
bool isSafeDirectory(std::string_view dir) {
    while (!dir.empty()) {
        const auto slash = dir.find('/');
        const std::string_view part = dir.substr(0, slash);
        if (!isSafeComponent(part) || part == ".") return false;
        if (slash == std::string_view::npos) break;
        dir.remove_prefix(slash + 1);
        if (dir.empty()) return false;  // trailing '/'
    }
    return true;
}

}  // namespace

Bundle& Bundle::main() {
    static Bundle instance;
    return instance;
}

std::string Bundle::shortVersion() const {
    return Settings::shared().get("bundle.shortVersion");
}

std::string Bundle::buildVersion() const {
    return Settings::shared().get("bundle.version");
}

std::string Bundle::identifier() const {
    return Settings::shared().get("bundle.identifier");
}

std::optional<std::string> Bundle::infoValue(std::string_view key) const {
    if (key == "CFBundleShortVersionString") return shortVersion();
    if (key == "CFBundleVersion") return buildVersion();
    if (key == "CFBundleIdentifier") return identifier();
    return std::nullopt;
}

// Only the override read is locked; the settings lookup runs after the guard is released.
std::string Bundle::resourceRoot() const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!rootOverride_.empty()) return rootOverride_;
    }
    return Settings::shared().get("resources.dir");
}

void Bundle::setResourceRoot(std::string root) {
    std::lock_guard<std::mutex> lock(mutex_);
    rootOverride_ = std::move(root);
}

std::optional<std::string> Bundle::pathForResource(std::string_view name,
                                                   std::string_view type) const {
    return pathForResource(name, type, {});
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                   std::string_view directory) const {
    // Only one leading dot is dropped, so ".png" and "png" build the same path.
    if (!type.empty() && type.front() == '.') type.remove_prefix(1);
    // ".." is already refused by isSafeComponent; "." is refused here because it would name the
    // folder itself.
    if (!isSafeComponent(name) || name == ".") return std::nullopt;
    if (!type.empty() && !isSafeComponent(type)) return std::nullopt;
    if (!directory.empty() && !isSafeDirectory(directory)) return std::nullopt;

    // For root "/res", directory "gifs", name "a" and type "gif" this builds "/res/gifs/a.gif"; a
    // root without a trailing '/' gets one added.
    std::string path = resourceRoot();
    if (path.empty()) return std::nullopt;
    if (path.back() != '/') path.push_back('/');
    if (!directory.empty()) {
        path.append(directory);
        path.push_back('/');
    }
    path.append(name);
    if (!type.empty()) {
        path.push_back('.');
        path.append(type);
    }
    if (!FileUtil::isRegularFile(path)) return std::nullopt;
    return path;
}

}  // namespace foundation
