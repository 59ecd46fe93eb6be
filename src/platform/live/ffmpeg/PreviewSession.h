#pragma once

#include <memory>

#include "live/LiveEndpoint.h"
#include "live/SyntheticCamera.h"
#include "live/WorkerSession.h"

namespace livevideo {

// Draws the camera picture for a publisher's preview view, `fps` times a second, and hands
// each frame over through the link (only the newest one waits for the main loop).
class PreviewSession : public WorkerSession {
private:
    friend class WorkerSession;
    PreviewSession(LiveEndpoint::Link link, SyntheticCamera::Options camera, int fps);
    void run() override;

    LiveEndpoint::Link link_;
    SyntheticCamera::Options camera_;
    int fps_;
};

}  // namespace livevideo
