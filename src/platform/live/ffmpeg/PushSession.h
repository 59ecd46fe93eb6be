#pragma once

#include <memory>
#include <string>

#include "live/LiveEndpoint.h"
#include "live/LivePushConfig.h"
#include "live/SyntheticCamera.h"
#include "live/WorkerSession.h"

namespace livevideo {

// Pushes the camera picture (with silence) to an RTMP address: connects, raises PushStarted,
// then encodes `fps` pictures a second in real time until stopped. A connection that cannot be
// opened raises PushFailed; a write that fails once pushing raises ConnectionClosed. Either
// ends the session. A stop closes the stream properly when the server lets it within a second.
// A network status goes out every second.
class PushSession : public WorkerSession {
private:
    friend class WorkerSession;
    PushSession(LiveEndpoint::Link link, std::string url, const LivePushConfig& config, SyntheticCamera::Options camera);
    void run() override;
    bool interrupted() const;

    LiveEndpoint::Link link_;
    std::string url_;
    LivePushConfig config_;
    SyntheticCamera::Options camera_;
};

}  // namespace livevideo
