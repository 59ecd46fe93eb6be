#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "libload/LazyLibrary.h"
#include "live/LivePlayConfig.h"
#include "live/LivePushConfig.h"
#include "live/SyntheticClip.h"

namespace livevideo {

class LivePlayer;
class LivePusher;
struct LiveMediaEntry;

// The real players, publishers and clip writer live, with the media library behind them, in a
// shared module of their own (libqv_live_ffmpeg.so) that is opened the first time one of them
// is needed: the media library pulls in over a hundred shared libraries, which would otherwise
// all load, and be bound, before the first screen. The rest of the layer (the factory, the
// doubles, the views, the address checks, the synthetic picture, the media server) is linked
// into the program as usual.
//
// The module is opened once per process, never closed, and found as follows: the setting
// "live.mediaModule" (environment QV_LIVE_MEDIAMODULE) when set; else libqv_live_ffmpeg.so
// next to the executable; else the one in the folder above (the build folder's tests/ and
// bench/ programs).
//
// When it cannot be opened (missing, built from other sources, a library it needs missing), a
// debug line says why and the program carries on without live video: players and publishers
// made then are UnavailableLivePlayer / UnavailableLivePusher, whose startPlay / startPush
// answer StartResult::MediaUnavailable and start nothing, and clips are not written.
class LiveMediaModule {
public:
    static constexpr const char* kFileName = "libqv_live_ffmpeg.so";
    static constexpr const char* kSetting = "live.mediaModule";

    // The module LiveVideoFactory and SyntheticClip use; its place is read on the first call.
    static LiveMediaModule& shared();
    // Where the shared module is looked for, read now (see above).
    static std::string defaultPath();

    // A module at `path`; nothing is opened yet.
    explicit LiveMediaModule(std::string path);
    LiveMediaModule(const LiveMediaModule&) = delete;
    LiveMediaModule& operator=(const LiveMediaModule&) = delete;

    // Opens the module if that was not tried yet; true when it is usable. Thread-safe; a failed
    // open is not tried again.
    bool load();
    // Why the module is unusable; read it after load(). Empty when it is usable.
    std::string error() const;
    const std::string& path() const { return library_.soname(); }

    // A real player or publisher (opening the module), or an unavailable one. Main loop only.
    std::shared_ptr<LivePlayer> makePlayer(const LivePlayConfig& config);
    // A null configuration gets a default one.
    std::shared_ptr<LivePusher> makePusher(std::shared_ptr<LivePushConfig> config);
    // SyntheticClip::write through the module; false, with `error`, when it is unusable. Any
    // thread.
    bool writeClip(const std::string& path, const SyntheticClip::Options& options, std::string& error);

private:
    libload::LazyLibrary library_;
    std::once_flag once_;
    const LiveMediaEntry* entry_ = nullptr;
    std::string error_;  // written once, inside once_
};

}  // namespace livevideo
