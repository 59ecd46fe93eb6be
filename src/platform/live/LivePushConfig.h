#pragma once

namespace livevideo {

// A publisher's configuration. The publisher keeps the shared object it was made with, so a
// change made after creation (hardware acceleration, as the host screen sets it) is seen; each
// preview and push takes the values in force when it starts.
struct LivePushConfig {
    // Filter levels 0...10; kept and written on the picture.
    int beautyLevel = 0;
    int whiteningLevel = 0;
    // Kept; the synthetic source is pushed at a constant rate.
    bool enableAutoBitrate = false;
    // Kept; the source's sound is silence.
    bool enableNoiseSuppression = false;
    // Kept; encoding runs in software on this platform.
    bool enableHWAcceleration = false;

    // The pushed picture: a phone held upright.
    int videoWidth = 360;
    int videoHeight = 640;
    int fps = 20;
    int videoKbps = 700;
    // Seconds between key frames; a short interval lets a new viewer start quickly.
    double keyFrameInterval = 1.0;
    // Frames per second of the preview view.
    int previewFps = 15;
};

}  // namespace livevideo
