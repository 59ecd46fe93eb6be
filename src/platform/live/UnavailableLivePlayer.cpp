/*
 * A player for when the media module cannot be opened. It keeps the base's view handling, and
 * startPlay always refuses with MediaUnavailable. Its playback hooks are empty, so nothing starts.
 */
#include "live/UnavailableLivePlayer.h"

#include "foundation/Log.h"
#include "live/LiveUrl.h"

namespace livevideo {

std::shared_ptr<UnavailableLivePlayer> UnavailableLivePlayer::make(LivePlayConfig config, std::string reason) {
    return foundation::Object::create<UnavailableLivePlayer>(config, std::move(reason));
}

UnavailableLivePlayer::UnavailableLivePlayer(LivePlayConfig config, std::string reason)
    : LivePlayer(config), reason_(std::move(reason)) {}

int UnavailableLivePlayer::startPlay(const std::string& url, LivePlayType) {
    // The URL goes through LiveUrl::shown before logging, as elsewhere.
    QV_LOGF("startPlay %@: live video is unavailable (%@)", LiveUrl::shown(url), reason_);
    // Returned without calling the base, so no playback begins and no state changes.
    return StartResult::MediaUnavailable;
}

}  // namespace livevideo
