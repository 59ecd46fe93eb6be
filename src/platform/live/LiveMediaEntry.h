#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "live/LivePlayConfig.h"
#include "live/LivePushConfig.h"
#include "live/SyntheticClip.h"

namespace livevideo {

class LivePlayer;
class LivePusher;

// What the media module (the real players, publishers and clip writer, with the media library
// behind them; see LiveMediaModule) hands the layer: its one exported function, named kSymbol,
// returns this table. Both sides are compiled from this header; a module built from another
// version of it is refused rather than called.
//
// The module runs on the opening program's own copy of the layers (foundation, ui, image and
// the static part of this one): the program exports what the module needs, so there is one main
// loop, one log and one worker registry. The module is never closed, so what it makes may live
// until the process ends.
struct LiveMediaEntry {
    using Function = const LiveMediaEntry* (*)();

    // Raised whenever this table, or what its functions take, changes shape.
    static constexpr int kAbi = 1;
    static constexpr const char* kSymbol = "qv_live_media_entry";

    int abi = kAbi;
    std::size_t entrySize = sizeof(LiveMediaEntry);
    std::size_t playConfigSize = sizeof(LivePlayConfig);
    std::size_t pushConfigSize = sizeof(LivePushConfig);
    std::size_t clipOptionsSize = sizeof(SyntheticClip::Options);

    std::shared_ptr<LivePlayer> (*makePlayer)(const LivePlayConfig& config) = nullptr;
    // Never given a null configuration.
    std::shared_ptr<LivePusher> (*makePusher)(std::shared_ptr<LivePushConfig> config) = nullptr;
    bool (*writeClip)(const std::string& path, const SyntheticClip::Options& options, std::string& error) = nullptr;

    // Whether `module`, a table a module returned, was built from this header and is complete.
    // The version is read first: nothing else of a table from another version is trusted.
    bool accepts(const LiveMediaEntry& module) const {
        if (module.abi != abi || module.entrySize != entrySize) return false;
        return module.playConfigSize == playConfigSize && module.pushConfigSize == pushConfigSize &&
               module.clipOptionsSize == clipOptionsSize && module.makePlayer != nullptr &&
               module.makePusher != nullptr && module.writeClip != nullptr;
    }
};

}  // namespace livevideo
