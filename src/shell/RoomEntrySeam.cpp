#include "shell/RoomEntrySeam.h"

#include <utility>

#include "foundation/Log.h"

namespace shell {

namespace {
struct Seams {
    RoomEntrySeam::EnterChannel enterChannel;
    RoomEntrySeam::ViewerScreenProbe viewerScreen;
};

Seams& seams() {
    static Seams s;
    return s;
}
}  // namespace

void RoomEntrySeam::setEnterChannel(EnterChannel fn) { seams().enterChannel = std::move(fn); }

void RoomEntrySeam::setViewerScreenProbe(ViewerScreenProbe fn) { seams().viewerScreen = std::move(fn); }

void RoomEntrySeam::reset() { seams() = Seams{}; }

void RoomEntrySeam::enterChannelWithSecret(const live::LiveInfo& info, const std::string& waitingText,
                                           const std::optional<live::EnterChannelModel>& request) {
    // A copy: the entry may replace the seam while it runs.
    auto fn = seams().enterChannel;
    if (!fn) {
        QV_LOGF("no room entry module to enter room %@", info.roomId.value_or(""));
        return;
    }
    fn(info, waitingText, request);
}

std::optional<RoomEntrySeam::ViewerScreen> RoomEntrySeam::viewerScreen(
    const std::shared_ptr<ui::ViewController>& screen) {
    auto fn = seams().viewerScreen;
    if (!fn || !screen) return std::nullopt;
    return fn(screen);
}

}  // namespace shell
