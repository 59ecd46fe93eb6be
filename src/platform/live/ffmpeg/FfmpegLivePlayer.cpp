/*
 * Forwards the base player's start and end hooks to a PlaySession. Starting always ends the
 * current session first, so each player runs at most one session at a time.
 */
#include "live/ffmpeg/FfmpegLivePlayer.h"

#include "live/ffmpeg/PlaySession.h"

namespace livevideo {

std::shared_ptr<FfmpegLivePlayer> FfmpegLivePlayer::make(LivePlayConfig config) {
    return foundation::Object::create<FfmpegLivePlayer>(config);
}

FfmpegLivePlayer::FfmpegLivePlayer(LivePlayConfig config) : LivePlayer(config) {}

void FfmpegLivePlayer::beginPlayback(const Link& link, const std::string& url, LivePlayType type) {
    endPlayback();
    session_ = WorkerSession::launchNew<PlaySession>(link, url, type, config());
}

void FfmpegLivePlayer::endPlayback() {
    if (session_) session_->stop();
    session_.reset();
}

}  // namespace livevideo
