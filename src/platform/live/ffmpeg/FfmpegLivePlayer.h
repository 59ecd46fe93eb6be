#pragma once

#include <memory>

#include "live/LivePlayer.h"

namespace livevideo {

class PlaySession;

// The real player: each playback runs on a worker thread of its own (PlaySession) that opens
// the address through the media library, decodes the video and hands the newest frame to the
// video view on the main loop. stopPlay and pause return at once, whatever the connection is
// doing. Frame statistics: frameRelay(Channel::Play)->stats().
class FfmpegLivePlayer : public LivePlayer {
public:
    static std::shared_ptr<FfmpegLivePlayer> make(LivePlayConfig config = {});
    explicit FfmpegLivePlayer(LivePlayConfig config);

protected:
    void beginPlayback(const Link& link, const std::string& url, LivePlayType type) override;
    void endPlayback() override;

private:
    std::shared_ptr<PlaySession> session_;
};

}  // namespace livevideo
