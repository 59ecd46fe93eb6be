#pragma once

#include <memory>
#include <string>
#include <vector>

#include "live/CallRecord.h"
#include "live/LivePlayer.h"

namespace livevideo {

// The player double for screen tests: the same interface and delivery rules as the real one,
// no threads, no media. Its video view is a plain LiveVideoView (kind=play in dumps). Every call
// is recorded ("setupVideoWidget", "removeVideoWidget", "startPlay <url> <type>" for accepted
// starts, "stopPlay", "pause", "resume"), and the test raises what the media would:
//
//   auto player = ScriptedLivePlayer::make();
//   player->startPlay(url, LivePlayType::Rtmp);
//   player->emit(PlayEvent::Buffering);     // reaches the listener on the next turn
//   runUntilIdle();
//
// ConnectFailed and StreamEnded end playback, as they do for real. Play time runs on the main
// loop's clock.
class ScriptedLivePlayer : public LivePlayer {
public:
    static std::shared_ptr<ScriptedLivePlayer> make(LivePlayConfig config = {});
    explicit ScriptedLivePlayer(LivePlayConfig config);

    void setupVideoWidget(const ui::Rect& frame, const std::shared_ptr<ui::View>& view, size_t index) override;
    void removeVideoWidget() override;
    int startPlay(const std::string& url, LivePlayType type) override;
    int stopPlay() override;
    void pause() override;
    void resume() override;

    // Raises an event (or a status) of the running session on the next main-loop turn; false,
    // and nothing is sent, when nothing plays.
    bool emit(int code, LiveParams params = {});
    bool emitNetStatus(LiveParams params);

    const CallRecord& calls() const { return calls_; }
    // Seconds spent playing (pauses excluded).
    double playTime() const { return session_.runningTime(); }

protected:
    void beginPlayback(const Link& link, const std::string& url, LivePlayType type) override;
    void endPlayback() override;

private:
    CallRecord calls_;
    ScriptedSession session_{*this, Channel::Play};
};

}  // namespace livevideo
