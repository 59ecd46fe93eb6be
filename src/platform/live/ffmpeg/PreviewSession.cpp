#include "live/ffmpeg/PreviewSession.h"

#include <algorithm>
#include <chrono>

namespace livevideo {

PreviewSession::PreviewSession(LiveEndpoint::Link link, SyntheticCamera::Options camera, int fps)
    : link_(std::move(link)), camera_(std::move(camera)), fps_(std::clamp(fps, 1, 60)) {}

void PreviewSession::run() {
    SyntheticCamera camera(camera_);
    const auto period = std::chrono::duration_cast<StopSignal::Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
    auto next = StopSignal::Clock::now();
    while (stop_.waitUntil(next)) {
        link_.frame(camera.capture().toBitmap());
        next += period;
        // After a stall, carry on from now rather than drawing the missed frames.
        if (next < StopSignal::Clock::now()) next = StopSignal::Clock::now() + period;
    }
}

}  // namespace livevideo
