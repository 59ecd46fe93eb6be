#include "live/LiveMediaModule.h"

#include <filesystem>
#include <system_error>

#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "live/LiveMediaEntry.h"
#include "live/LivePlayer.h"
#include "live/LivePusher.h"
#include "live/UnavailableLivePlayer.h"
#include "live/UnavailableLivePusher.h"

namespace livevideo {

namespace {

// Reads the /proc/self/exe link to get the running program's folder. An unreadable link gives an
// empty path, which defaultPath takes to mean "search by name".
std::filesystem::path executableFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace

LiveMediaModule& LiveMediaModule::shared() {
    // Never destroyed: what the module made may still be running while the process exits.
    static LiveMediaModule* module = new LiveMediaModule(defaultPath());
    return *module;
}

// A configured path wins outright; the checks below run only when the setting is empty.
std::string LiveMediaModule::defaultPath() {
    const std::string configured = foundation::Settings::shared().get(kSetting);
    if (!configured.empty()) return configured;
    const auto folder = executableFolder();
    // Without a folder, the system's library path is searched for the name.
    if (folder.empty()) return kFileName;
    const auto beside = folder / kFileName;
    const auto above = folder.parent_path() / kFileName;
    std::error_code error;
    // The folder above is used only when the file beside is missing and the one above exists.
    // Otherwise beside is returned, even when neither exists, so the error names the expected
    // place. Example: for /b/tests/prog, with no /b/tests/libqv_live_ffmpeg.so but with
    // /b/libqv_live_ffmpeg.so present, this gives the /b one.
    if (!std::filesystem::exists(beside, error) && std::filesystem::exists(above, error)) return above.string();
    return beside.string();
}

LiveMediaModule::LiveMediaModule(std::string path) : library_(std::move(path)) {}

bool LiveMediaModule::load() {
    // Concurrent first callers wait for this single attempt. A failure is kept, so later calls
    // return false without retrying. Each branch sets error_ from the first stage that failed.
    std::call_once(once_, [this] {
        if (!library_.tryLoad()) {
            error_ = library_.error();
        } else if (auto function = reinterpret_cast<LiveMediaEntry::Function>(library_.findSymbol(LiveMediaEntry::kSymbol));
                   function == nullptr) {
            error_ = std::string("no ") + LiveMediaEntry::kSymbol + " in " + path();
        } else if (const LiveMediaEntry* entry = function(); entry == nullptr || !LiveMediaEntry().accepts(*entry)) {
            error_ = path() + " was built from other sources than this program";
        } else {
            entry_ = entry;
        }
        if (entry_ != nullptr) {
            QV_LOGF("live video: opened %@", path());
        } else {
            QV_LOGF("live video is unavailable: %@", error_);
        }
    });
    return entry_ != nullptr;
}

std::string LiveMediaModule::error() const {
    return error_;
}

std::shared_ptr<LivePlayer> LiveMediaModule::makePlayer(const LivePlayConfig& config) {
    if (load()) return entry_->makePlayer(config);
    return UnavailableLivePlayer::make(config, error_);
}

std::shared_ptr<LivePusher> LiveMediaModule::makePusher(std::shared_ptr<LivePushConfig> config) {
    // The default is made before load, so the module's makePusher never gets a null configuration.
    if (!config) config = std::make_shared<LivePushConfig>();
    if (load()) return entry_->makePusher(std::move(config));
    return UnavailableLivePusher::make(std::move(config), error_);
}

bool LiveMediaModule::writeClip(const std::string& path, const SyntheticClip::Options& options, std::string& error) {
    if (load()) return entry_->writeClip(path, options, error);
    error = "live video is unavailable: " + error_;
    return false;
}

}  // namespace livevideo
