#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// The application package: its version facts and its resource files.
//
// Versions come from the settings "bundle.shortVersion" (the "CFBundleShortVersionString",
// e.g. "1.0.0", shown to users and sent to the server) and "bundle.version" (the
// "CFBundleVersion" build number, used to decide whether the first-run guide was seen).
// They are two distinct values. The identifier ("CFBundleIdentifier") is the setting
// "bundle.identifier"; the store's receipts name it.
//
// Resources are looked up under a root folder: the setting "resources.dir", or the folder given
// to setResourceRoot() (tests). Names are plain file names: anything that could leave the root
// ('/', "..", a NUL byte) is refused.
class Bundle {
public:
    static Bundle& main();

    std::string shortVersion() const;
    std::string buildVersion() const;
    std::string identifier() const;
    // "CFBundleShortVersionString", "CFBundleVersion" and "CFBundleIdentifier"; nullopt for any
    // other key.
    std::optional<std::string> infoValue(std::string_view key) const;

    std::string resourceRoot() const;
    // Tests: look resources up under `root`; an empty text goes back to the setting.
    void setResourceRoot(std::string root);

    // "<root>/<name>.<type>" (or "<root>/<name>" when `type` is empty; a leading '.' in `type`
    // is ignored) when that regular file exists; nullopt otherwise or for a refused name.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type) const;
    // The same inside a sub-folder of the root ("gifs", "images/icons"); every folder name is
    // checked like `name`.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type,
                                               std::string_view directory) const;

private:
    mutable std::mutex mutex_;
    std::string rootOverride_;
};

}  // namespace foundation
