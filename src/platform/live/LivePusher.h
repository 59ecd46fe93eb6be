#pragma once

#include <memory>
#include <string>
#include <vector>

#include "live/LiveEndpoint.h"
#include "live/LivePushConfig.h"
#include "live/LivePushListener.h"

namespace ui {
class View;
}

namespace livevideo {

class LiveVideoView;

// A live-video publisher: shows the camera preview, pushes the camera's stream to an RTMP
// address and tells its listener what happens (PushStarted, ConnectionClosed, PushFailed; see
// LiveEvents.h).
//
//   auto config = std::make_shared<LivePushConfig>();
//   config->beautyLevel = 10;
//   auto pusher = LiveVideoFactory::makePusher(config);
//   config->enableHWAcceleration = false;   // the pusher keeps the same configuration
//   pusher->setListener(weakSelf<Screen>());
//   pusher->startPreview(view);             // behind everything added to `view` later
//   pusher->startPush("rtmp://127.0.0.1:19350/live/room1");
//
// Only rtmp addresses are pushed; anything else gives a negative StartResult, raises no event
// and starts nothing. Events and statuses arrive on the main loop on a later turn, never after
// stopPush and never once the listener (held weakly) is gone or removed. ConnectionClosed and
// PushFailed end the push. The camera starts as the front one. Main loop only.
//
// This class holds what every publisher shares; FfmpegLivePusher (in the media module, see
// LiveMediaModule) pushes for real, ScriptedLivePusher is the double for screen tests and
// UnavailableLivePusher stands in when the module cannot be opened. Make them through
// LiveVideoFactory.
class LivePusher : public LiveEndpoint {
public:
    // The layer's version, as numbers (major, minor, patch).
    static std::vector<int> version();

    const std::shared_ptr<LivePushConfig>& config() const { return config_; }

    void setListener(std::weak_ptr<LivePushListener> listener) { listener_ = std::move(listener); }
    std::shared_ptr<LivePushListener> listener() const { return listener_.lock(); }

    // Inserts the preview view into `view` beneath all its subviews, filling its bounds and
    // following its size; a preview elsewhere moves here. A null `view` does nothing.
    virtual void startPreview(const std::shared_ptr<ui::View>& view);
    // Takes the preview view out and stops the preview.
    virtual void stopPreview();
    std::shared_ptr<LiveVideoView> previewView() const { return previewView_; }
    bool isPreviewing() const { return previewView_ != nullptr; }

    // StartResult::Started, or a negative StartResult. A running push stops first.
    virtual int startPush(const std::string& url);
    // 0 when a push was running, else -1.
    virtual int stopPush();
    bool isPushing() const { return isOpen(Channel::Push); }
    const std::string& pushUrl() const { return url_; }

    // Front to back and back.
    virtual void switchCamera();
    bool isFrontCamera() const { return frontCamera_; }

protected:
    explicit LivePusher(std::shared_ptr<LivePushConfig> config);

    virtual void beginPreview(const Link& link) = 0;
    virtual void endPreview() = 0;
    virtual void beginPush(const Link& link, const std::string& url) = 0;
    // Called by stopPush, a new start, a final event and teardown.
    virtual void endPush() = 0;
    virtual void cameraSwitched(bool front) = 0;

    void teardown() override;

    void deliverEvent(Channel channel, int code, const LiveParams& params) override;
    void deliverStatus(Channel channel, const LiveParams& params) override;
    bool isFinalEvent(Channel channel, int code) const override;
    void sessionFinished(Channel channel) override;
    std::shared_ptr<LiveVideoView> viewFor(Channel channel) const override;

private:
    // Ends a running push; true when there was one.
    bool endSession();

    std::shared_ptr<LivePushConfig> config_;
    std::weak_ptr<LivePushListener> listener_;
    std::shared_ptr<LiveVideoView> previewView_;
    std::string url_;
    bool frontCamera_ = true;
};

}  // namespace livevideo
