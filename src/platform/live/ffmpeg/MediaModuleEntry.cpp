// The media module's one exported function: the table of what it makes (see LiveMediaEntry).
#include "live/LiveMediaEntry.h"
#include "live/ffmpeg/ClipWriter.h"
#include "live/ffmpeg/FfmpegLivePlayer.h"
#include "live/ffmpeg/FfmpegLivePusher.h"

namespace {

using namespace livevideo;

// These are adapters with plain signatures, so their addresses fit the function pointers of the
// entry table.
std::shared_ptr<LivePlayer> makePlayer(const LivePlayConfig& config) {
    return FfmpegLivePlayer::make(config);
}

std::shared_ptr<LivePusher> makePusher(std::shared_ptr<LivePushConfig> config) {
    return FfmpegLivePusher::make(std::move(config));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const livevideo::LiveMediaEntry* qv_live_media_entry() {
    // The table is built once, on the first call; static local initialisation is thread-safe.
    // Every caller then gets the address of the same table, which lives as long as the module.
    static const LiveMediaEntry entry = [] {
        LiveMediaEntry table;
        table.makePlayer = &makePlayer;
        table.makePusher = &makePusher;
        table.writeClip = &ClipWriter::write;
        return table;
    }();
    return &entry;
}
