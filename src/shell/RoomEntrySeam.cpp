/*
 * Keeps the three room-entry callbacks in one lazily created static record that the setters
 * overwrite and reset() clears. Each call looks its callback up at call time, so a module may fill
 * or replace them at any moment before use. With no callback, enterChannelWithSecret and handOver
 * log and return, and viewerScreen answers none.
 */
#include "shell/RoomEntrySeam.h"

#include <utility>

#include "foundation/Log.h"

namespace shell {

namespace {
struct Seams {
    RoomEntrySeam::EnterChannel enterChannel;
    RoomEntrySeam::HandOver handOver;
    RoomEntrySeam::ViewerScreenProbe viewerScreen;
};

// A function-local static is built on first use, so setters that run during other statics'
// initialisation still find it.
Seams& seams() {
    static Seams s;
    return s;
}
}  // namespace

void RoomEntrySeam::setEnterChannel(EnterChannel fn) { seams().enterChannel = std::move(fn); }

void RoomEntrySeam::setHandOver(HandOver fn) { seams().handOver = std::move(fn); }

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

void RoomEntrySeam::handOver(const std::shared_ptr<ui::NavigationController>& container,
                             const std::optional<std::string>& rtmpUrl, bool isTrysee, const live::LiveInfo& info) {
    auto fn = seams().handOver;
    if (!fn) {
        QV_LOGF("no room entry module to show room %@", info.roomId.value_or(""));
        return;
    }
    fn(container, rtmpUrl, isTrysee, info);
}

std::optional<RoomEntrySeam::ViewerScreen> RoomEntrySeam::viewerScreen(
    const std::shared_ptr<ui::ViewController>& screen) {
    auto fn = seams().viewerScreen;
    // A null screen gets none without asking the probe.
    if (!fn || !screen) return std::nullopt;
    return fn(screen);
}

}  // namespace shell
