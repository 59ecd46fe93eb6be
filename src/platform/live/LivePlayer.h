#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "live/LiveEndpoint.h"
#include "live/LivePlayConfig.h"
#include "live/LivePlayListener.h"
#include "ui/Geometry.h"

namespace ui {
class View;
}

namespace livevideo {

class LiveVideoView;

// A live-video player: plays an address into a video view and tells its listener what happens
// (LiveEvents.h: Buffering, Playing, ConnectFailed, and the others listed there).
//
//   auto player = LiveVideoFactory::makePlayer(config);
//   player->setListener(weakSelf<Screen>());
//   player->setupVideoWidget(view->bounds(), view, 0);   // beneath every other subview
//   player->startPlay("rtmp://127.0.0.1:19350/live/room1", LivePlayType::Rtmp);
//
// Addresses: see LiveUrl (rtmp, http(s) and file only). An unusable address, or a play type that
// does not fit it, gives a negative StartResult at once, raises no event and starts nothing.
// Events and statuses arrive on the main loop on a later turn, never after stopPlay or pause,
// and never once the listener (held weakly) is gone or removed. ConnectFailed and StreamEnded end
// playback. pause() ends the session and keeps the address and the last picture; resume()
// plays the same address again. Main loop only.
//
// This class holds what every player shares; FfmpegLivePlayer (in the media module, see
// LiveMediaModule) plays for real, ScriptedLivePlayer is the double for screen tests and
// UnavailableLivePlayer stands in when the module cannot be opened. Make them through
// LiveVideoFactory.
class LivePlayer : public LiveEndpoint {
public:
    const LivePlayConfig& config() const { return config_; }
    // Taken by the next startPlay or resume.
    void setConfig(const LivePlayConfig& config) { config_ = config; }

    void setListener(std::weak_ptr<LivePlayListener> listener) { listener_ = std::move(listener); }
    std::shared_ptr<LivePlayListener> listener() const { return listener_.lock(); }

    // Makes the video view with `frame` and inserts it into `view` at `index` (past the end
    // appends); a view set up before is taken out first. A null `view` does nothing.
    virtual void setupVideoWidget(const ui::Rect& frame, const std::shared_ptr<ui::View>& view, size_t index);
    // Takes the video view out of its superview; frames then go nowhere.
    virtual void removeVideoWidget();
    std::shared_ptr<LiveVideoView> videoView() const { return videoView_; }

    // StartResult::Started, or a negative StartResult. A playing or paused player stops first.
    virtual int startPlay(const std::string& url, LivePlayType type);
    // 0 when something played or was paused, else -1. Clears the picture.
    virtual int stopPlay();
    virtual void pause();
    virtual void resume();

    bool isPlaying() const { return isOpen(Channel::Play); }
    bool isPaused() const { return paused_; }
    // The last started address and type.
    const std::string& url() const { return url_; }
    LivePlayType playType() const { return type_; }

protected:
    explicit LivePlayer(LivePlayConfig config);

    // Starts the media work of a new session; everything it reports goes through `link`.
    virtual void beginPlayback(const Link& link, const std::string& url, LivePlayType type) = 0;
    // Ends the media work of the session (if any): called by stopPlay, pause, a new start, a
    // final event and teardown.
    virtual void endPlayback() = 0;

    void teardown() override;

    void deliverEvent(Channel channel, int code, const LiveParams& params) override;
    void deliverStatus(Channel channel, const LiveParams& params) override;
    bool isFinalEvent(Channel channel, int code) const override;
    void sessionFinished(Channel channel) override;
    std::shared_ptr<LiveVideoView> viewFor(Channel channel) const override;

private:
    void begin();
    void takeOutVideoView();
    // Ends playback or a pause; true when there was one.
    bool stopSession();

    LivePlayConfig config_;
    std::weak_ptr<LivePlayListener> listener_;
    std::shared_ptr<LiveVideoView> videoView_;
    std::string url_;
    LivePlayType type_ = LivePlayType::Rtmp;
    bool paused_ = false;
};

}  // namespace livevideo
