#pragma once

#include <memory>
#include <string>

#include "live/CallRecord.h"
#include "live/LivePusher.h"

namespace livevideo {

// The publisher double for screen tests: the same interface and delivery rules as the real one,
// no threads, no media. Its preview is a plain LiveVideoView (kind=preview in dumps). Every call
// is recorded ("startPreview", "stopPreview", "startPush <url>" for accepted starts, "stopPush",
// "switchCamera"); the camera side is isFrontCamera(). The test raises what the connection
// would with emit(); ConnectionClosed and PushFailed end the push, as they do for real. Push
// time runs on the main loop's clock.
class ScriptedLivePusher : public LivePusher {
public:
    static std::shared_ptr<ScriptedLivePusher> make(std::shared_ptr<LivePushConfig> config = nullptr);
    explicit ScriptedLivePusher(std::shared_ptr<LivePushConfig> config);

    void startPreview(const std::shared_ptr<ui::View>& view) override;
    void stopPreview() override;
    int startPush(const std::string& url) override;
    int stopPush() override;
    void switchCamera() override;

    // Raises an event (or a status) of the running push on the next main-loop turn; false, and
    // nothing is sent, when nothing is pushed.
    bool emit(int code, LiveParams params = {});
    bool emitNetStatus(LiveParams params);

    const CallRecord& calls() const { return calls_; }
    double pushTime() const { return session_.runningTime(); }

protected:
    void beginPreview(const Link&) override {}
    void endPreview() override {}
    void beginPush(const Link& link, const std::string& url) override;
    void endPush() override;
    void cameraSwitched(bool) override {}

private:
    CallRecord calls_;
    ScriptedSession session_{*this, Channel::Push};
};

}  // namespace livevideo
