#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "live/SyntheticPicture.h"

namespace livevideo {

// A publisher's stand-in camera as a worker sees it: the synthetic picture of the current
// moment, for the side the publisher's switch shows now. Motion is timed from the publisher's
// start, so its preview and its stream show the same scene. One per worker thread.
class SyntheticCamera {
public:
    struct Options {
        int width = 360;
        int height = 640;
        int beautyLevel = 0;
        int whiteningLevel = 0;
        std::string label;
        // Written by the publisher on the main loop when the camera switches.
        std::shared_ptr<const std::atomic<bool>> frontCamera;
        std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    };

    explicit SyntheticCamera(Options options);

    // Renders the picture of this moment and returns it.
    const SyntheticPicture& capture();
    bool isFront() const;

private:
    Options options_;
    SyntheticPicture picture_;
};

}  // namespace livevideo
